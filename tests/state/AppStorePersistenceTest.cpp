// The store's side of persistence: its poll timer, the panel's opening and
// the views' changes while the vault cannot be read. Persistence itself is
// tested on its own (VaultPersistenceTest).
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::StoreHarness;

// Starts on a readable vault in English. The test with an unreadable vault starts the harness
// itself instead of calling start.
class AppStorePersistenceTest : public ::testing::Test {
protected:
    StoreHarness harness;

    AppStore& start() {
        VaultData vault;
        vault.settings.language = AppLanguage::en;
        harness.storage->writeAsOtherProcess(vault);
        return harness.start();
    }
};

TEST_F(AppStorePersistenceTest, AnotherProcessWriteIsPickedUpOnTheNextPoll) {
    auto& store = start();
    // A complete new vault, not a change to the present one: the write replaces the whole file.
    VaultData fromTool;
    fromTool.settings.clipboardClearSeconds = 11;
    harness.storage->writeAsOtherProcess(fromTool);

    harness.advance(29s);
    // Still the default of 30, since the store looks at the file every 30 s and not when it is
    // written.
    EXPECT_EQ(store.vault().settings.clipboardClearSeconds, 30);
    harness.advance(1s);
    EXPECT_EQ(store.vault().settings.clipboardClearSeconds, 11);
}

TEST_F(AppStorePersistenceTest, OpeningThePanelSavesAgainAChangeThatFailedToSave) {
    auto& store = start();
    harness.storage->setSaveFailure("read-only file system");
    // Changes the vault in memory; persist then plans the save, which fails once the debounce time
    // is over.
    store.editVault([](VaultData& vault) { vault.settings.clipboardClearSeconds = 8; });
    store.persist(false);
    harness.advance(AppStore::saveDebounce);
    ASSERT_EQ(store.unsavedChangesReason(), "read-only file system");

    harness.storage->setSaveFailure(std::nullopt);
    // The failed change was kept in memory, and opening the panel plans another save for it.
    store.setPanelVisible(true);
    harness.advance(AppStore::saveDebounce);
    EXPECT_EQ(harness.storage->readAsOtherProcess().settings.clipboardClearSeconds, 8);
    EXPECT_FALSE(store.unsavedChangesReason());
}

TEST_F(AppStorePersistenceTest, AVaultThatCannotBeReadTakesNoChangeFromTheViews) {
    // A valid vault is written first and then overwritten with text that cannot be parsed, so the
    // store finds a file but cannot read it.
    harness.storage->writeAsOtherProcess(VaultData{});
    harness.storage->writeRawVaultFile("not a vault");
    auto& store = harness.start();
    ASSERT_TRUE(store.vaultReadFailure());
    // Dereferencing relies on the assertion above, as there is a refusal text while the vault
    // cannot be read.
    const std::string refusal = *store.changeRefusal();

    std::vector<bool> taken;
    taken.push_back(
        store.upsertTotp(TotpItem("t", "GitHub", "", "JBSWY3DPEHPK3PXP", 6, 30, TotpAlgorithm::sha1,
                                  false, {}, store.now(), store.now())));
    taken.push_back(store.addTotpItems({}).has_value());
    taken.push_back(
        store.changeVault([](VaultData& vault) { vault.settings.maxStoredEmails = 3; }, false));
    // Three different ways to change the vault, and each must report that it did not take the
    // change.
    EXPECT_EQ(taken, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(store.toastMessage(), refusal);
    EXPECT_TRUE(store.vault().totps.empty());
    EXPECT_EQ(store.vault().settings.maxStoredEmails, VaultData{}.settings.maxStoredEmails);
    // Waits a full poll interval to show that the unreadable file is never overwritten with the
    // empty vault in memory.
    harness.advance(AppStore::backgroundPollInterval);
    EXPECT_EQ(harness.storage->saveCount(), 0);
}

} // namespace
} // namespace tovrin
