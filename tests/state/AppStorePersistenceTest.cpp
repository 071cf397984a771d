#include "core/base/CoreError.hpp"
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"
#include "tests/vault/VaultFixtures.hpp"

#include <QObject>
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
    const auto generation = store.persistence().saveGeneration();

    setClearSeconds(store, 1);
    harness.advance(50ms);
    setClearSeconds(store, 2);
    harness.advance(50ms);
    setClearSeconds(store, 3);
    EXPECT_EQ(store.persistence().saveGeneration(), generation + 3);

    harness.advance(79ms);
    EXPECT_EQ(harness.storage->saveCount(), 0);
    EXPECT_TRUE(store.hasInFlightSave());
    harness.advance(1ms);
    EXPECT_EQ(harness.storage->saveCount(), 1);
    EXPECT_EQ(clearSecondsOnDisk(), 3);
    EXPECT_FALSE(store.hasInFlightSave());
    EXPECT_FALSE(store.hasPendingSave());
    EXPECT_EQ(store.persistence().lastVaultStamp(), harness.storage->fileStamp());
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
    EXPECT_EQ(store.persistence().lastVaultStamp(), harness.storage->fileStamp());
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

    // An edit made while the load runs is newer than the file.
    store.reloadFromDisk(record);
    setClearSeconds(store, 3);
    harness.settle();
    EXPECT_EQ(store.vault().settings.clipboardClearSeconds, 3);

    // A failed load keeps what is in memory.
    harness.advance(AppStore::saveDebounce);
    harness.storage->setLoadFailure("damaged");
    store.reloadFromDisk(record);
    harness.settle();
    EXPECT_EQ(store.toastMessage(), "Load failed: damaged");
    EXPECT_EQ(store.vault().settings.clipboardClearSeconds, 3);

    EXPECT_EQ(answers, (std::vector{true, false, false}));
}

TEST_F(AppStorePersistenceTest, EveryChangeHearsOnceOfTheFirstSaveThatCarriesIt) {
    auto& store = startWith(AppLanguage::en);
    std::vector<std::string> heard;
    const auto listen = [&](std::string name) {
        return [&heard, name](const std::optional<std::string>& error) {
            heard.push_back(name + (error ? ": " + *error : ": saved"));
        };
    };
    const auto change = [&](std::int64_t seconds, std::string name) {
        store.editVault([&](VaultData& vault) { vault.settings.clipboardClearSeconds = seconds; });
        store.persist(false, listen(std::move(name)));
    };

    // Three changes in one write: each hears it, after it, once.
    change(1, "first");
    change(2, "second");
    harness.advance(50ms);
    change(3, "third");
    EXPECT_TRUE(heard.empty());
    harness.advance(80ms);
    EXPECT_EQ(heard, (std::vector<std::string>{"first: saved", "second: saved", "third: saved"}));

    // A failed write tells its reason; the retry that later succeeds does
    // not tell again.
    heard.clear();
    harness.storage->setSaveFailure("disk full");
    change(4, "fourth");
    harness.advance(80ms);
    EXPECT_EQ(heard, (std::vector<std::string>{"fourth: disk full"}));
    harness.storage->setSaveFailure(std::nullopt);
    harness.advance(AppStore::backgroundPollInterval);
    EXPECT_EQ(clearSecondsOnDisk(), 4);
    EXPECT_EQ(heard.size(), 1u);

    // A change written by a flush hears it from the flush.
    heard.clear();
    change(5, "fifth");
    store.flushPendingSave();
    EXPECT_EQ(heard, (std::vector<std::string>{"fifth: saved"}));
}

TEST_F(AppStorePersistenceTest, AChangeThatFailedToSaveIsTriedAgainUntilItIsOnDisk) {
    // The store tries again at the next poll, when the panel opens, and on
    // the way out, whatever else happens; each row is one of them.
    const struct {
        const char* name;
        std::function<void(StoreHarness&)> retry;
    } cases[] = {
        {"poll", [](StoreHarness& h) { h.advance(AppStore::backgroundPollInterval); }},
        {"panel opens",
         [](StoreHarness& h) {
             h.store().setPanelVisible(true);
             h.advance(AppStore::saveDebounce);
         }},
        {"way out", [](StoreHarness& h) { h.store().flushPendingSave(); }},
        {"next change",
         [](StoreHarness& h) {
             h.store().editVault([](VaultData& vault) { vault.settings.maxStoredEmails = 7; });
             h.store().persist(false);
             h.advance(AppStore::saveDebounce);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness h;
        VaultData vault;
        vault.settings.language = AppLanguage::en;
        h.storage->writeAsOtherProcess(vault);
        auto& store = h.start();
        std::vector<std::string> toasts;
        QObject::connect(&store, &AppStore::toastMessageChanged,
                         [&](const std::optional<std::string>& text) {
                             if (text) {
                                 toasts.push_back(*text);
                             }
                         });
        h.storage->setSaveFailure("read-only file system");
        store.editVault([](VaultData& vault) { vault.settings.clipboardClearSeconds = 8; });
        store.persist(false);
        h.advance(AppStore::saveDebounce);
        EXPECT_EQ(store.unsavedChangesReason(), "read-only file system");
        ASSERT_TRUE(store.saveNotice());
        EXPECT_EQ(store.saveNotice()->title, "Unsaved changes");
        EXPECT_EQ(store.saveNotice()->detail, "read-only file system");

        // While the cause lasts the retry fails without a new toast.
        h.store().setPanelVisible(true);
        h.advance(AppStore::backgroundPollInterval);
        h.store().setPanelVisible(false);
        EXPECT_EQ(toasts, (std::vector<std::string>{"Save failed: read-only file system"}));
        EXPECT_EQ(store.unsavedChangesReason(), "read-only file system");

        h.storage->setSaveFailure(std::nullopt);
        c.retry(h);
        EXPECT_EQ(h.storage->readAsOtherProcess().settings.clipboardClearSeconds, 8);
        EXPECT_FALSE(store.unsavedChangesReason());
        EXPECT_FALSE(store.saveNotice());
    }
}

TEST_F(AppStorePersistenceTest, NothingReadFromDiskReplacesAChangeThatIsNotOnDiskYet) {
    auto& store = startWith(AppLanguage::en);
    harness.storage->setSaveFailure("disk full");
    setClearSeconds(store, 13);
    harness.advance(80ms);
    VaultData fromTool;
    fromTool.settings.clipboardClearSeconds = 14;
    harness.storage->writeAsOtherProcess(fromTool);

    // Neither the poll nor an explicit reload brings the file's older state
    // over the change, and no core operation works on the file meanwhile.
    harness.advance(AppStore::backgroundPollInterval);
    std::optional<bool> reloaded;
    store.reloadFromDisk([&](bool done) { reloaded = done; });
    harness.settle();
    EXPECT_EQ(reloaded, false);
    bool workRan = false;
    std::string refusal;
    store.runVaultWritingOperation(
        VaultWriter::mailSync, [&](VaultRepository&, std::stop_token) { workRan = true; },
        [&](std::exception_ptr error, bool) {
            try {
                std::rethrow_exception(error);
            } catch (const CoreError& failure) {
                refusal = failure.description();
            }
        });
    harness.settle();
    EXPECT_FALSE(workRan);
    EXPECT_EQ(refusal, "Save failed: disk full");
    EXPECT_EQ(store.vault().settings.clipboardClearSeconds, 13);

    // Once written, the store's change is the file's (the last writer wins).
    harness.storage->setSaveFailure(std::nullopt);
    harness.advance(AppStore::backgroundPollInterval);
    EXPECT_EQ(clearSecondsOnDisk(), 13);
    EXPECT_EQ(store.vault().settings.clipboardClearSeconds, 13);
}

TEST_F(AppStorePersistenceTest, AVaultThatCannotBeReadTakesNoChangeAndIsNeverWritten) {
    harness.storage->writeAsOtherProcess(VaultData{});
    harness.storage->writeRawVaultFile("not a vault");
    auto& store = harness.start();
    ASSERT_TRUE(store.vaultReadFailure());
    const std::string refusal = *store.changeRefusal();
    // The core's reason, in the interface's language.
    EXPECT_EQ(refusal, std::string(store.l10n().changeRefusedVaultUnreadable()) +
                           "Invalid encrypted file format");

    std::vector<bool> taken;
    taken.push_back(
        store.upsertTotp(TotpItem("t", "GitHub", "", "JBSWY3DPEHPK3PXP", 6, 30, TotpAlgorithm::sha1,
                                  false, {}, store.now(), store.now())));
    taken.push_back(store.addTotpItems({}).has_value());
    taken.push_back(
        store.changeVault([](VaultData& vault) { vault.settings.maxStoredEmails = 3; }, false));
    EXPECT_EQ(taken, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(store.toastMessage(), refusal);
    EXPECT_TRUE(store.vault().totps.empty());
    EXPECT_EQ(store.vault().settings.maxStoredEmails, VaultData{}.settings.maxStoredEmails);

    // A change that reached memory by another road is not written either.
    std::optional<std::string> heard;
    store.persist(false, [&](const std::optional<std::string>& error) { heard = error; });
    store.flushPendingSave();
    harness.advance(AppStore::backgroundPollInterval);
    EXPECT_EQ(heard, store.vaultReadFailure());
    EXPECT_EQ(harness.storage->saveCount(), 0);
    harness.stop();
    EXPECT_EQ(testing::fileContents(harness.storage->vaultFile()), "not a vault");
}

TEST_F(AppStorePersistenceTest, AGoodFileReadLaterEndsTheRefusal) {
    harness.storage->writeAsOtherProcess(VaultData{});
    harness.storage->writeRawVaultFile("not a vault");
    auto& store = harness.start();
    ASSERT_TRUE(store.vaultReadFailure());
    VaultData restored;
    restored.settings.language = AppLanguage::en;
    restored.settings.clipboardClearSeconds = 17;
    harness.storage->writeAsOtherProcess(restored);

    harness.advance(AppStore::backgroundPollInterval);
    EXPECT_FALSE(store.vaultReadFailure());
    EXPECT_FALSE(store.changeRefusal());
    EXPECT_EQ(store.vault().settings.clipboardClearSeconds, 17);
    EXPECT_TRUE(
        store.changeVault([](VaultData& vault) { vault.settings.maxStoredEmails = 9; }, false));
    harness.advance(80ms);
    EXPECT_EQ(harness.storage->readAsOtherProcess().settings.maxStoredEmails, 9);
}

} // namespace
} // namespace tovrin
