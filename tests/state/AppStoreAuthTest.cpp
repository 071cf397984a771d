#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using Outcome = OwnerCheckOutcome;
using Purpose = OwnerCheckPurpose;
using testing::ScriptedDeviceOwnerAuthenticator;
using testing::StoreHarness;

const DeviceOwnerVerdict noAgent{Outcome::noAgent, {}};

// An English store whose device owner answers `outcome`, locked unless told
// otherwise, with the panel's suppression requests recorded.
class AppStoreAuthTest : public ::testing::Test {
protected:
    AppStore& start(Outcome outcome = Outcome::approved, bool locked = true,
                    DeviceOwnerAvailability availability = {true, {}}) {
        harness.authenticator = std::make_shared<ScriptedDeviceOwnerAuthenticator>(
            availability, DeviceOwnerVerdict{outcome, "bus timeout"});
        VaultData vault;
        vault.settings.language = AppLanguage::en;
        vault.settings.requireTouchID = locked;
        vault.syncConfig.url = "https://dav.example/vault.tvk";
        harness.storage->writeAsOtherProcess(vault);
        auto& store = harness.start();
        store.onRequestSuppressAutoDismiss = [this](bool on) { suppression.push_back(on); };
        return store;
    }

    // Asks for a reveal and waits for its answer.
    bool reveal(AppStore& store) {
        std::optional<bool> answer;
        store.authenticateForReveal([&](bool allowed) { answer = allowed; });
        EXPECT_TRUE(harness.waitUntil([&] { return answer.has_value(); }));
        return answer.value_or(false);
    }

    std::vector<Purpose> prompts() const { return harness.authenticator->promptedPurposes(); }

    StoreHarness harness;
    std::vector<bool> suppression;
};

TEST_F(AppStoreAuthTest, unlockAsksTheOwnerAndSaysWhyItDidNot) {
    struct Case {
        Outcome outcome;
        std::optional<std::string> toast;
    };
    const Case cases[] = {
        {Outcome::approved, std::nullopt},
        {Outcome::refused, "Authentication failed: your identity was not confirmed"},
        {Outcome::dismissed, "Not confirmed: the authentication dialog was closed"},
        {Outcome::failed, "Authentication failed: bus timeout"},
        {Outcome::noAgent, ownerCheckText(noAgent).en},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        harness.stop();
        suppression.clear();
        auto& store = start(c.outcome);
        ASSERT_TRUE(store.isLocked());

        store.unlock();
        EXPECT_EQ(suppression, std::vector<bool>{true}) << "while the prompt is up";
        ASSERT_TRUE(harness.waitUntil([&] { return suppression.size() == 2; }));
        EXPECT_EQ(suppression, (std::vector<bool>{true, false}));
        EXPECT_EQ(prompts(), std::vector{Purpose::unlockPanel});
        EXPECT_EQ(store.isLocked(), c.toast.has_value());
        EXPECT_EQ(store.toastMessage(), c.toast);
        // The lock view keeps the reason while the lock stands.
        EXPECT_EQ(store.ownerCheckRefusal().has_value(), c.toast.has_value());
        EXPECT_FALSE(store.isRevealGraceOpen()) << "an unlock opens no grace";
    }
}

TEST_F(AppStoreAuthTest, aLockThatCannotBeOpenedHereSaysWhatIsMissingAtOnce) {
    auto& store = start(Outcome::approved, true, {false, noAgent});
    ASSERT_TRUE(harness.waitUntil([&] { return store.ownerCheckRefusal().has_value(); }));
    EXPECT_EQ(*store.ownerCheckRefusal(), noAgent);
    EXPECT_EQ(store.ownerCheckMessage(*store.ownerCheckRefusal()), ownerCheckText(noAgent).en);
    EXPECT_TRUE(prompts().empty()) << "nobody was asked yet";

    // Once the agent runs, the unlock works and the reason goes.
    harness.authenticator->setAvailability({true, {}});
    store.unlock();
    ASSERT_TRUE(harness.waitUntil([&] { return !store.isLocked(); }));
    EXPECT_FALSE(store.ownerCheckRefusal());
}

TEST_F(AppStoreAuthTest, theLockTurnsOnOnlyOnceTheCheckWorksHere) {
    struct Case {
        const char* name;
        DeviceOwnerAvailability availability;
        Outcome outcome;
        bool applied;
    };
    const Case cases[] = {
        {"approved", {true, {}}, Outcome::approved, true},
        {"refused", {true, {}}, Outcome::refused, false},
        {"no agent", {false, noAgent}, Outcome::approved, false},
        {"action not installed",
         {false, {Outcome::actionNotInstalled, {}}},
         Outcome::approved,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.stop();
        auto& store = start(c.outcome, false, c.availability);
        std::optional<bool> applied;
        store.setLockRequired(true, [&](bool done) { applied = done; });
        ASSERT_TRUE(harness.waitUntil([&] { return applied.has_value(); }));
        EXPECT_EQ(*applied, c.applied);
        EXPECT_EQ(store.vault().settings.requireTouchID, c.applied);
        EXPECT_EQ(prompts(), std::vector{Purpose::unlockPanel}) << "asked once, as an unlock";
        EXPECT_EQ(store.toastMessage().has_value(), !c.applied) << "a refusal says why";
        EXPECT_FALSE(store.isLocked()) << "turning the lock on does not lock";
    }
}

TEST_F(AppStoreAuthTest, theLockTurnsOffOnlyWithTheOwnersApprovalEveryTime) {
    for (const Outcome outcome : {Outcome::approved, Outcome::refused}) {
        harness.stop();
        auto& store = start(outcome);
        // Within a reveal grace too: turning the lock off always asks.
        harness.authenticator->setVerdict({Outcome::approved, {}});
        ASSERT_TRUE(reveal(store));
        harness.authenticator->setVerdict({outcome, {}});
        std::optional<bool> applied;
        store.setLockRequired(false, [&](bool done) { applied = done; });
        ASSERT_TRUE(harness.waitUntil([&] { return applied.has_value(); }));
        EXPECT_EQ(*applied, outcome == Outcome::approved);
        EXPECT_EQ(store.vault().settings.requireTouchID, outcome != Outcome::approved);
        EXPECT_EQ(prompts(), (std::vector{Purpose::revealSecret, Purpose::disableLock}));
    }
}

TEST_F(AppStoreAuthTest, aSyncDestinationChangesOnlyWithTheOwnersApproval) {
    for (const Outcome outcome : {Outcome::approved, Outcome::refused}) {
        harness.stop();
        auto& store = start(outcome, false);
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
        EXPECT_EQ(prompts(), (std::vector{Purpose::revealSecret, Purpose::changeSyncDestination}));
    }
    EXPECT_TRUE(AppStore::isSyncDestinationField(&WebDavSyncConfig::passphrase));
    EXPECT_TRUE(AppStore::isSyncDestinationField(&WebDavSyncConfig::username));
    EXPECT_FALSE(AppStore::isSyncDestinationField(&WebDavSyncConfig::password));
}

TEST_F(AppStoreAuthTest, unlockAgainWhileThePromptIsUpAsksOnce) {
    auto& store = start();
    store.unlock();
    store.unlock();
    ASSERT_TRUE(harness.waitUntil([&] { return !store.isLocked(); }));
    harness.settle();
    EXPECT_EQ(prompts().size(), 1u);
}

TEST_F(AppStoreAuthTest, aRevealOpensA60sGraceThatALockEnds) {
    auto& store = start();
    store.unlock();
    ASSERT_TRUE(harness.waitUntil([&] { return !store.isLocked(); }));

    EXPECT_TRUE(reveal(store));
    EXPECT_EQ(prompts(), (std::vector{Purpose::unlockPanel, Purpose::revealSecret}))
        << "the unlock did not open the grace";
    harness.advance(30s);
    EXPECT_TRUE(reveal(store));
    harness.advance(29'999ms);
    EXPECT_TRUE(reveal(store));
    EXPECT_EQ(prompts().size(), 2u) << "uses within the grace do not prompt nor extend it";
    harness.advance(1ms);
    EXPECT_TRUE(reveal(store));
    EXPECT_EQ(prompts().size(), 3u);

    store.lock();
    EXPECT_TRUE(store.isLocked());
    EXPECT_TRUE(reveal(store));
    EXPECT_EQ(prompts().size(), 4u) << "the lock ended the grace";
}

TEST_F(AppStoreAuthTest, aRefusedRevealIsFalseSaysWhyAndRestoresThePanelsDismissal) {
    auto& store = start(Outcome::refused);
    EXPECT_FALSE(reveal(store));
    EXPECT_EQ(suppression, (std::vector<bool>{true, false}));
    EXPECT_EQ(prompts(), std::vector{Purpose::revealSecret});
    EXPECT_FALSE(store.isRevealGraceOpen());
    EXPECT_EQ(store.toastMessage(), "Authentication failed: your identity was not confirmed");
}

TEST_F(AppStoreAuthTest, aRevealApprovedAfterALockOpensNoGrace) {
    auto& store = start();
    std::optional<bool> answer;
    store.authenticateForReveal([&](bool allowed) { answer = allowed; });
    store.lock(); // before the answer comes back
    ASSERT_TRUE(harness.waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    EXPECT_FALSE(store.isRevealGraceOpen());
}

TEST_F(AppStoreAuthTest, twoRevealPromptsKeepThePanelOpenUntilBothAreAnswered) {
    auto& store = start();
    int answers = 0;
    store.authenticateForReveal([&](bool) { ++answers; });
    store.authenticateForReveal([&](bool) { ++answers; });
    ASSERT_TRUE(harness.waitUntil([&] { return answers == 2; }));
    EXPECT_EQ(prompts().size(), 2u);
    EXPECT_EQ(suppression, (std::vector<bool>{true, true, false}));
}

} // namespace
} // namespace tovrin
