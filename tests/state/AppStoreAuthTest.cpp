/*
 * Plays owner checks through a running store, with an authenticator whose verdict each test sets
 * beforehand. Answers come through callbacks, so every request is followed by a wait on the
 * harness. The authenticator also records the purposes it was asked for, and the fixture records
 * the store's requests to suppress auto-dismiss, so the tests can check how the owner was asked as
 * well as what came of it.
 */
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using Outcome = OwnerCheckOutcome;
using Purpose = OwnerCheckPurpose;
using testing::ScriptedDeviceOwnerAuthenticator;
using testing::StoreHarness;

// What the store hands its reveal gate: the vault's lock, at start and when
// the owner turns it on or off, the panel's dismissal, and the checks of
// the store's own that must always ask.
class AppStoreAuthTest : public ::testing::Test {
protected:
    AppStore& start(Outcome outcome, bool locked) {
        // Tests call this once per loop pass on the same harness. Stopping the old store, emptying
        // the record and installing a new authenticator keep one pass from seeing the calls of
        // another.
        harness.stop();
        suppression.clear();
        harness.authenticator = std::make_shared<ScriptedDeviceOwnerAuthenticator>(
            DeviceOwnerAvailability{true, {}}, DeviceOwnerVerdict{outcome, {}});
        VaultData vault;
        vault.settings.language = AppLanguage::en;
        vault.settings.requireTouchID = locked;
        vault.syncConfig.url = "https://dav.example/vault.tvk";
        // Must come before harness.start(), because the store takes its lock from the vault it
        // finds there.
        harness.storage->writeAsOtherProcess(vault);
        auto& store = harness.start();
        store.onRequestSuppressAutoDismiss = [this](bool on) { suppression.push_back(on); };
        return store;
    }

    // Asks for a reveal and waits for its answer.
    bool reveal(AppStore& store) {
        std::optional<bool> answer;
        store.revealGate().authenticateForReveal([&](bool allowed) { answer = allowed; });
        EXPECT_TRUE(harness.waitUntil([&] { return answer.has_value(); }));
        // A wait that runs out counts as a refusal.
        return answer.value_or(false);
    }

    std::vector<Purpose> prompts() const { return harness.authenticator->promptedPurposes(); }

    StoreHarness harness;
    std::vector<bool> suppression;
};

TEST_F(AppStoreAuthTest, theLockComesFromTheVaultAndItsChangeIsSaved) {
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked);
        auto& store = start(Outcome::approved, locked);
        EXPECT_EQ(store.isLocked(), locked);
        std::vector<bool> published;
        QObject::connect(&store, &AppStore::isLockedChanged,
                         [&](bool now) { published.push_back(now); });
        std::optional<bool> applied;
        store.revealGate().setLockRequired(!locked, [&](bool done) { applied = done; });
        ASSERT_TRUE(harness.waitUntil([&] { return applied.has_value(); }));
        EXPECT_TRUE(*applied);
        EXPECT_EQ(suppression, (std::vector<bool>{true, false}));
        // Saving is delayed, so fake time has to move before the storage holds the change.
        harness.advance(std::chrono::seconds(1));
        EXPECT_EQ(harness.storage->lastSaved()->settings.requireTouchID, !locked);

        store.revealGate().lock();
        EXPECT_TRUE(store.isLocked());
        // A store that starts locked stays so throughout and signals nothing, even though the
        // requirement was lifted; one that starts unlocked signals a single change to true.
        EXPECT_EQ(published, locked ? std::vector<bool>{} : std::vector<bool>{true});
    }
}

TEST_F(AppStoreAuthTest, aSyncDestinationChangesOnlyWithTheOwnersApproval) {
    for (const Outcome outcome : {Outcome::approved, Outcome::refused}) {
        auto& store = start(outcome, false);
        // The reveal has to succeed in the refused pass too, so the verdict under test is set only
        // after it.
        harness.authenticator->setVerdict({Outcome::approved, {}});
        ASSERT_TRUE(reveal(store)) << "the reveal grace does not cover it";
        harness.authenticator->setVerdict({outcome, {}});
        std::optional<bool> applied;
        store.changeSyncDestination(&WebDavSyncConfig::url, "https://elsewhere.example/",
                                    [&](bool done) { applied = done; });
        ASSERT_TRUE(harness.waitUntil([&] { return applied.has_value(); }));
        const bool approved = outcome == Outcome::approved;
        EXPECT_EQ(*applied, approved);
        EXPECT_EQ(store.vault().syncConfig.url,
                  approved ? "https://elsewhere.example/" : "https://dav.example/vault.tvk");
        // Two prompts in a row show that the approval just given for the reveal was not reused for
        // the new destination.
        EXPECT_EQ(prompts(), (std::vector{Purpose::revealSecret, Purpose::changeSyncDestination}));
    }
    EXPECT_TRUE(AppStore::isSyncDestinationField(&WebDavSyncConfig::passphrase));
    EXPECT_TRUE(AppStore::isSyncDestinationField(&WebDavSyncConfig::username));
    EXPECT_FALSE(AppStore::isSyncDestinationField(&WebDavSyncConfig::password));
}

} // namespace
} // namespace tovrin
