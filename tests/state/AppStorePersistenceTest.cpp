#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::StoreHarness;

class AppStorePersistenceTest : public ::testing::Test {
protected:
    StoreHarness harness;

    AppStore& startWith(AppLanguage language) {
        VaultData vault;
        vault.settings.language = language;
        harness.storage->writeAsOtherProcess(vault);
        return harness.start();
    }

    static void setClearSeconds(AppStore& store, std::int64_t seconds) {
        store.editVault([&](VaultData& vault) { vault.settings.clipboardClearSeconds = seconds; });
        store.persist(false);
    }

    std::int64_t clearSecondsOnDisk() const {
        return harness.storage->readAsOtherProcess().settings.clipboardClearSeconds;
    }
};

TEST_F(AppStorePersistenceTest, ABurstOfChangesIsOneSaveOfTheLastSnapshot) {
    auto& store = startWith(AppLanguage::en);
    const auto generation = store.saveGeneration();

    setClearSeconds(store, 1);
    harness.advance(50ms);
    setClearSeconds(store, 2);
    harness.advance(50ms);
    setClearSeconds(store, 3);
    EXPECT_EQ(store.saveGeneration(), generation + 3);

    harness.advance(79ms);
    EXPECT_EQ(harness.storage->saveCount(), 0);
    EXPECT_TRUE(store.hasInFlightSave());
    harness.advance(1ms);
    EXPECT_EQ(harness.storage->saveCount(), 1);
    EXPECT_EQ(clearSecondsOnDisk(), 3);
    EXPECT_FALSE(store.hasInFlightSave());
    EXPECT_FALSE(store.hasPendingSave());
    EXPECT_EQ(store.lastVaultStamp(), harness.storage->fileStamp());
}

TEST_F(AppStorePersistenceTest, AFailedSaveSaysSoAndTheNextRequestWritesTheChange) {
    auto& store = startWith(AppLanguage::en);
    harness.storage->setSaveFailure("disk full");

    setClearSeconds(store, 9);
    harness.advance(80ms);
    EXPECT_EQ(store.toastMessage(), "Save failed: disk full");
    EXPECT_FALSE(store.hasInFlightSave());
    EXPECT_EQ(store.vault().settings.clipboardClearSeconds, 9);

    harness.storage->setSaveFailure(std::nullopt);
    store.persist(false);
    harness.advance(80ms);
    EXPECT_EQ(clearSecondsOnDisk(), 9);
}

TEST_F(AppStorePersistenceTest, AnOlderFailedSaveStillSaysSoWhileTheNewerOneWaits) {
    auto& store = startWith(AppLanguage::zh);
    harness.storage->setSaveFailure("只读");
    harness.storage->saveGate().close();
    setClearSeconds(store, 1);
    harness.time->advance(80ms);
    ASSERT_TRUE(harness.storage->saveGate().waitForArrival());

    setClearSeconds(store, 2); // while the first write runs
    harness.storage->saveGate().open();
    harness.settle();
    EXPECT_EQ(store.toastMessage(), "保存失败：只读");
    EXPECT_TRUE(store.hasInFlightSave());

    harness.storage->setSaveFailure(std::nullopt);
    harness.advance(80ms);
    EXPECT_EQ(clearSecondsOnDisk(), 2);
    EXPECT_FALSE(store.hasInFlightSave());
}

TEST_F(AppStorePersistenceTest, FlushWritesOnlyWhenSomethingIsPending) {
    auto& store = startWith(AppLanguage::en);
    store.flushPendingSave();
    EXPECT_EQ(harness.storage->saveCount(), 0);

    setClearSeconds(store, 4);
    store.flushPendingSave();
    EXPECT_EQ(harness.storage->saveCount(), 1);
    EXPECT_EQ(clearSecondsOnDisk(), 4);
    EXPECT_FALSE(store.hasInFlightSave());
    // The cancelled debounced save never runs.
    harness.advance(1s);
    EXPECT_EQ(harness.storage->saveCount(), 1);
}

TEST_F(AppStorePersistenceTest, FlushWhileAWriteRunsWaitsForItAndWritesAgain) {
    auto& store = startWith(AppLanguage::en);
    harness.storage->saveGate().close();
    setClearSeconds(store, 5);
    harness.time->advance(80ms);
    ASSERT_TRUE(harness.storage->saveGate().waitForArrival());
    store.editVault([](VaultData& vault) { vault.settings.clipboardClearSeconds = 6; });

    std::thread opener([&] {
        std::this_thread::sleep_for(50ms);
        harness.storage->saveGate().open();
    });
    store.flushPendingSave();
    opener.join();

    EXPECT_EQ(harness.storage->saveCount(), 2);
    EXPECT_EQ(clearSecondsOnDisk(), 6);
    harness.settle();
    // The first write's late completion does not bring back its own stamp.
    EXPECT_EQ(store.lastVaultStamp(), harness.storage->fileStamp());
    EXPECT_FALSE(store.hasInFlightSave());
}

TEST_F(AppStorePersistenceTest, AnotherProcessWriteIsPickedUpOnTheNextPoll) {
    auto& store = startWith(AppLanguage::en);
    VaultData fromTool;
    fromTool.settings.clipboardClearSeconds = 11;
    harness.storage->writeAsOtherProcess(fromTool);

    harness.advance(29s);
    EXPECT_EQ(store.vault().settings.clipboardClearSeconds, 30);
    harness.advance(1s);
    EXPECT_EQ(store.vault().settings.clipboardClearSeconds, 11);
    const auto loads = harness.storage->loadCount();
    harness.advance(30s);
    EXPECT_EQ(harness.storage->loadCount(), loads); // unchanged file: no read
}

TEST_F(AppStorePersistenceTest, AReplaceWithTheSameModificationTimeIsStillNoticed) {
    auto& store = startWith(AppLanguage::en);
    const auto before = std::filesystem::last_write_time(harness.storage->vaultFile());
    VaultData fromTool;
    fromTool.settings.clipboardClearSeconds = 12;
    harness.storage->writeAsOtherProcess(fromTool);
    std::filesystem::last_write_time(harness.storage->vaultFile(), before);

    store.reloadIfChangedOnDisk();
    harness.settle();
    EXPECT_EQ(store.vault().settings.clipboardClearSeconds, 12);
}

TEST_F(AppStorePersistenceTest, NoReloadWhileTheStoresOwnSaveIsToCome) {
    auto& store = startWith(AppLanguage::en);
    harness.storage->saveGate().close();
    setClearSeconds(store, 21);
    harness.time->advance(80ms);
    ASSERT_TRUE(harness.storage->saveGate().waitForArrival());
    VaultData fromTool;
    fromTool.settings.clipboardClearSeconds = 22;
    harness.storage->writeAsOtherProcess(fromTool);
    const auto loads = harness.storage->loadCount();

    harness.time->advance(30s);
    store.reloadIfChangedOnDisk();
    EXPECT_EQ(harness.storage->loadCount(), loads);

    harness.storage->saveGate().open();
    harness.settle();
    EXPECT_EQ(clearSecondsOnDisk(), 21);
    EXPECT_EQ(store.vault().settings.clipboardClearSeconds, 21);
    harness.advance(30s);
    EXPECT_EQ(harness.storage->loadCount(), loads);
}

TEST_F(AppStorePersistenceTest, ReloadTellsWhetherItReplacedTheVault) {
    auto& store = startWith(AppLanguage::en);
    std::vector<bool> answers;
    const auto record = [&](bool reloaded) { answers.push_back(reloaded); };

    store.reloadFromDisk(record);
    harness.settle();
    harness.storage->setLoadFailure("damaged");
    store.reloadFromDisk(record);
    harness.settle();
    EXPECT_EQ(store.toastMessage(), "Load failed: damaged");

    // An edit made while the load runs is newer than the file.
    harness.storage->setLoadFailure(std::nullopt);
    store.reloadFromDisk(record);
    setClearSeconds(store, 3);
    harness.settle();
    EXPECT_EQ(store.vault().settings.clipboardClearSeconds, 3);

    EXPECT_EQ(answers, (std::vector{true, false, false}));
}

} // namespace
} // namespace tovrin
