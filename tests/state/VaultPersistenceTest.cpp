/*
 * Checks how the vault in memory and the vault file are kept in step: debounced saves, flushes,
 * retries after a failed save, and reloads after another process replaced the file. A test starts
 * the persistence through the harness, edits the vault, moves the harness clock, then compares
 * memory, file, toasts and counters. Two rules run through the cases: an edit that is not yet
 * written wins over what the file holds, and a file that could not be read is not written over. To
 * catch a write halfway, a test closes the save gate, waits for the write to arrive and settles
 * only after opening it.
 */
#include "state/VaultPersistence.hpp"

#include "core/base/CoreError.hpp"
#include "support/app/PersistenceHarness.hpp"
#include "tests/vault/VaultFixtures.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::PersistenceHarness;

// Waits written with this constant follow the class's value, but the burst test spells out 79 ms
// and 1 ms, so it passes only while this is 80 ms.
constexpr auto debounce = VaultPersistence::saveDebounce;

// GoogleTest builds a new fixture for each test, so counters, toasts and injected failures do not
// carry over from one test to the next.
class VaultPersistenceTest : public ::testing::Test {
protected:
    PersistenceHarness harness;

    // The language and a readable vault file must be in place before start(). Tests that need a
    // damaged file call harness.start() themselves, since this would write a good vault over it.
    VaultPersistence& startWith(AppLanguage language) {
        harness.language = language;
        harness.storage->writeAsOtherProcess(VaultData{});
        return harness.start();
    }

    // Goes through harness.change, which also requests a save; assigning to harness.vault
    // directly, as one flush test does, changes memory alone.
    void setClearSeconds(std::int64_t seconds) {
        harness.change([&](VaultData& vault) { vault.settings.clipboardClearSeconds = seconds; });
    }

    // Reads the file back rather than the vault in memory, so a value that was edited but never
    // saved does not show up here.
    std::int64_t clearSecondsOnDisk() const {
        return harness.storage->readAsOtherProcess().settings.clipboardClearSeconds;
    }
};

TEST_F(VaultPersistenceTest, ABurstOfChangesIsOneSaveOfTheLastSnapshot) {
    auto& persistence = startWith(AppLanguage::en);
    const auto generation = persistence.saveGeneration();

    setClearSeconds(1);
    harness.advance(50ms);
    setClearSeconds(2);
    harness.advance(50ms);
    setClearSeconds(3);
    // The generation counts requests, not writes: three changes raise it by 3 although a single
    // save follows.
    EXPECT_EQ(persistence.saveGeneration(), generation + 3);

    // This is 179 ms after the first change but only 79 ms after the last, so a save here would
    // mean that a new change does not restart the wait.
    harness.advance(79ms);
    EXPECT_EQ(harness.storage->saveCount(), 0);
    EXPECT_TRUE(persistence.hasInFlightSave());
    harness.advance(1ms);
    EXPECT_EQ(harness.storage->saveCount(), 1);
    EXPECT_EQ(clearSecondsOnDisk(), 3);
    EXPECT_FALSE(persistence.hasInFlightSave());
    EXPECT_FALSE(persistence.hasPendingSave());
    // The stamp must be that of the file just written, or the next poll would take the
    // persistence's own save for another process's write.
    EXPECT_EQ(persistence.lastVaultStamp(), harness.storage->fileStamp());
}

// A failed save is no longer in flight, but the edit stays in memory, so a bare request with no
// new edit is enough to write it.
TEST_F(VaultPersistenceTest, AFailedSaveSaysSoAndTheNextRequestWritesTheChange) {
    auto& persistence = startWith(AppLanguage::en);
    harness.storage->setSaveFailure("disk full");

    setClearSeconds(9);
    harness.advance(debounce);
    EXPECT_EQ(harness.lastToast(), "Save failed: disk full");
    EXPECT_FALSE(persistence.hasInFlightSave());
    EXPECT_EQ(harness.vault.settings.clipboardClearSeconds, 9);

    harness.storage->setSaveFailure(std::nullopt);
    persistence.requestSave();
    harness.advance(debounce);
    EXPECT_EQ(clearSecondsOnDisk(), 9);
}

TEST_F(VaultPersistenceTest, AnOlderFailedSaveStillSaysSoWhileTheNewerOneWaits) {
    auto& persistence = startWith(AppLanguage::zh);
    harness.storage->setSaveFailure("只读");
    // Holds the first write halfway, so that the second change arrives while it runs. The failure
    // is cleared only after that write has settled, so the second write does not meet it.
    harness.storage->saveGate().close();
    setClearSeconds(1);
    harness.time->advance(debounce);
    ASSERT_TRUE(harness.storage->saveGate().waitForArrival());

    setClearSeconds(2); // while the first write runs
    harness.storage->saveGate().open();
    harness.settle();
    EXPECT_EQ(harness.lastToast(), "保存失败：只读");
    // The first write has ended, but the second change still waits for its debounce, so a save is
    // still under way as seen from outside.
    EXPECT_TRUE(persistence.hasInFlightSave());

    harness.storage->setSaveFailure(std::nullopt);
    harness.advance(debounce);
    EXPECT_EQ(clearSecondsOnDisk(), 2);
    EXPECT_FALSE(persistence.hasInFlightSave());
}

TEST_F(VaultPersistenceTest, FlushWritesOnlyWhenSomethingIsPending) {
    auto& persistence = startWith(AppLanguage::en);
    persistence.flush();
    EXPECT_EQ(harness.storage->saveCount(), 0);

    setClearSeconds(4);
    // Writes at once, without the clock moving: the count is checked right after the call, with no
    // settle between.
    persistence.flush();
    EXPECT_EQ(harness.storage->saveCount(), 1);
    EXPECT_EQ(clearSecondsOnDisk(), 4);
    EXPECT_FALSE(persistence.hasInFlightSave());
    // The cancelled debounced save never runs.
    harness.advance(1s);
    EXPECT_EQ(harness.storage->saveCount(), 1);
}

TEST_F(VaultPersistenceTest, FlushWhileAWriteRunsWaitsForItAndWritesAgain) {
    auto& persistence = startWith(AppLanguage::en);
    harness.storage->saveGate().close();
    setClearSeconds(5);
    harness.time->advance(debounce);
    ASSERT_TRUE(harness.storage->saveGate().waitForArrival());
    // Set directly, without a save request, so the 6 can reach the disk only if the flush takes a
    // new snapshot of memory after the held write of 5.
    harness.vault.settings.clipboardClearSeconds = 6;

    // The flush blocks this thread until the held write ends, so the gate has to be opened from
    // another one. The pause lets the flush begin its wait first.
    std::thread opener([&] {
        std::this_thread::sleep_for(50ms);
        harness.storage->saveGate().open();
    });
    persistence.flush();
    opener.join();

    // One write carries the 5 that was held at the gate, the other the 6 from the flush.
    EXPECT_EQ(harness.storage->saveCount(), 2);
    EXPECT_EQ(clearSecondsOnDisk(), 6);
    harness.settle();
    // The first write's late completion does not bring back its own stamp.
    EXPECT_EQ(persistence.lastVaultStamp(), harness.storage->fileStamp());
    EXPECT_FALSE(persistence.hasInFlightSave());
}

TEST_F(VaultPersistenceTest, AnotherProcessWriteIsPickedUpOnTheNextPoll) {
    auto& persistence = startWith(AppLanguage::en);
    VaultData fromTool;
    fromTool.settings.clipboardClearSeconds = 11;
    harness.storage->writeAsOtherProcess(fromTool);

    persistence.poll();
    harness.settle();
    EXPECT_EQ(harness.vault.settings.clipboardClearSeconds, 11);
    // Taken after the reload has settled, so that only a read caused by the second poll could
    // raise the count.
    const auto loads = harness.storage->loadCount();
    persistence.poll();
    harness.settle();
    EXPECT_EQ(harness.storage->loadCount(), loads); // unchanged file: no read
}

TEST_F(VaultPersistenceTest, AReplaceWithTheSameModificationTimeIsStillNoticed) {
    auto& persistence = startWith(AppLanguage::en);
    const auto before = std::filesystem::last_write_time(harness.storage->vaultFile());
    VaultData fromTool;
    fromTool.settings.clipboardClearSeconds = 12;
    harness.storage->writeAsOtherProcess(fromTool);
    // Puts the old modification time back, so the change can be noticed only if the comparison
    // looks at more than that time.
    std::filesystem::last_write_time(harness.storage->vaultFile(), before);

    persistence.reloadIfChangedOnDisk();
    harness.settle();
    EXPECT_EQ(harness.vault.settings.clipboardClearSeconds, 12);
}

// The stamp kept after a load must belong to the content that was read. Were it taken from the
// file that replaced it during the read, the second look would find no difference and 13 would
// never arrive.
TEST_F(VaultPersistenceTest, AReplaceWhileTheFileIsReadIsNoticedAtTheNextLook) {
    auto& persistence = startWith(AppLanguage::en);
    VaultData first;
    first.settings.clipboardClearSeconds = 12;
    harness.storage->writeAsOtherProcess(first);
    VaultData second;
    second.settings.clipboardClearSeconds = 13;
    harness.storage->afterNextRead([&] { harness.storage->writeAsOtherProcess(second); });

    persistence.reloadIfChangedOnDisk();
    harness.settle();
    EXPECT_EQ(harness.vault.settings.clipboardClearSeconds, 12);
    persistence.reloadIfChangedOnDisk();
    harness.settle();
    EXPECT_EQ(harness.vault.settings.clipboardClearSeconds, 13);
}

// The same rule for saves: the stamp kept must be that of the file the save wrote. Here 21 is
// written and replaced by 22 at once; remembering the stamp of the 22 would hide it from the next
// look.
TEST_F(VaultPersistenceTest, AReplaceJustAfterItsOwnSaveIsNoticedAtTheNextLook) {
    auto& persistence = startWith(AppLanguage::en);
    VaultData fromTool;
    fromTool.settings.clipboardClearSeconds = 22;
    harness.storage->afterNextSave([&] { harness.storage->writeAsOtherProcess(fromTool); });
    setClearSeconds(21);
    harness.time->advance(debounce);
    harness.settle();
    ASSERT_EQ(clearSecondsOnDisk(), 22);

    persistence.reloadIfChangedOnDisk();
    harness.settle();
    EXPECT_EQ(harness.vault.settings.clipboardClearSeconds, 22);
}

TEST_F(VaultPersistenceTest, NoReloadWhileItsOwnSaveIsToCome) {
    auto& persistence = startWith(AppLanguage::en);
    harness.storage->saveGate().close();
    setClearSeconds(21);
    harness.time->advance(debounce);
    ASSERT_TRUE(harness.storage->saveGate().waitForArrival());
    VaultData fromTool;
    fromTool.settings.clipboardClearSeconds = 22;
    harness.storage->writeAsOtherProcess(fromTool);
    // Leaves out the read made at start, so the comparisons below count only later ones.
    const auto loads = harness.storage->loadCount();

    persistence.reloadIfChangedOnDisk();
    EXPECT_EQ(harness.storage->loadCount(), loads);

    harness.storage->saveGate().open();
    harness.settle();
    // The held save finishes last and replaces the other process's 22, which was never read into
    // memory.
    EXPECT_EQ(clearSecondsOnDisk(), 21);
    EXPECT_EQ(harness.vault.settings.clipboardClearSeconds, 21);
    persistence.poll();
    harness.settle();
    // The file is now the persistence's own write, so the poll finds nothing new to read.
    EXPECT_EQ(harness.storage->loadCount(), loads);
}

TEST_F(VaultPersistenceTest, ReloadTellsWhetherItReplacedTheVault) {
    auto& persistence = startWith(AppLanguage::en);
    std::vector<bool> answers;
    const auto record = [&](bool reloaded) { answers.push_back(reloaded); };

    // The file has not changed since the start, yet the answer is true: an explicit reload reads
    // without comparing stamps first.
    persistence.reload(record);
    harness.settle();

    // An edit made while the load runs is newer than the file.
    persistence.reload(record);
    setClearSeconds(3);
    harness.settle();
    EXPECT_EQ(harness.vault.settings.clipboardClearSeconds, 3);

    // A failed load keeps what is in memory.
    harness.advance(debounce);
    harness.storage->setLoadFailure("damaged");
    persistence.reload(record);
    harness.settle();
    EXPECT_EQ(harness.lastToast(), "Load failed: damaged");
    EXPECT_EQ(harness.vault.settings.clipboardClearSeconds, 3);

    // In order: replaced, overtaken by an edit, failed to load. A false thus covers both ways of
    // keeping what is in memory.
    EXPECT_EQ(answers, (std::vector{true, false, false}));
}

TEST_F(VaultPersistenceTest, EveryChangeHearsOnceOfTheFirstSaveThatCarriesIt) {
    auto& persistence = startWith(AppLanguage::en);
    std::vector<std::string> heard;
    const auto change = [&](std::int64_t seconds, std::string name) {
        // The callback runs when the save ends, long after this lambda has returned, so it keeps
        // its own copy of the name and refers only to the list that outlives it.
        harness.change([&](VaultData& vault) { vault.settings.clipboardClearSeconds = seconds; },
                       [&heard, name](const std::optional<std::string>& error) {
                           heard.push_back(name + (error ? ": " + *error : ": saved"));
                       });
    };

    // Three changes in one write: each hears it, after it, once.
    change(1, "first");
    change(2, "second");
    // Shorter than the debounce, so the third change joins the write of the first two instead of
    // starting a second one.
    harness.advance(50ms);
    change(3, "third");
    EXPECT_TRUE(heard.empty());
    harness.advance(debounce);
    EXPECT_EQ(heard, (std::vector<std::string>{"first: saved", "second: saved", "third: saved"}));

    // A failed write tells its reason; the retry that later succeeds does
    // not tell again.
    heard.clear();
    harness.storage->setSaveFailure("disk full");
    change(4, "fourth");
    harness.advance(debounce);
    EXPECT_EQ(heard, (std::vector<std::string>{"fourth: disk full"}));
    harness.storage->setSaveFailure(std::nullopt);
    // No new change is made: the poll itself writes the unsaved one. The fourth callback was used
    // up by the failure, so the list stays at one entry.
    persistence.poll();
    harness.settle();
    EXPECT_EQ(clearSecondsOnDisk(), 4);
    EXPECT_EQ(heard.size(), 1u);

    // A change written by a flush hears it from the flush.
    heard.clear();
    change(5, "fifth");
    // The callback has run by the time the flush returns, as no settle comes before the check.
    persistence.flush();
    EXPECT_EQ(heard, (std::vector<std::string>{"fifth: saved"}));
}

TEST_F(VaultPersistenceTest, AChangeThatFailedToSaveIsTriedAgainUntilItIsOnDisk) {
    // Tried again at the next poll, on the way out and with the next change,
    // whatever else happens; each row is one of them. (The store also tries
    // when the panel opens.)
    const struct {
        const char* name;
        std::function<void(PersistenceHarness&)> retry;
    } cases[] = {
        {"poll",
         [](PersistenceHarness& h) {
             h.persistence().poll();
             h.settle();
         }},
        {"way out", [](PersistenceHarness& h) { h.persistence().flush(); }},
        {"next change",
         [](PersistenceHarness& h) {
             // Edits another field on purpose. A save writes the whole vault, so the earlier 8
             // must reach the disk together with this 7.
             h.change([](VaultData& vault) { vault.settings.maxStoredEmails = 7; });
             h.advance(debounce);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each row, since the exact toast list is compared and a former row's
        // toast would break it.
        PersistenceHarness h;
        h.storage->writeAsOtherProcess(VaultData{});
        auto& persistence = h.start();
        h.storage->setSaveFailure("read-only file system");
        h.change([](VaultData& vault) { vault.settings.clipboardClearSeconds = 8; });
        h.advance(debounce);
        EXPECT_EQ(persistence.unsavedChangesReason(), "read-only file system");
        ASSERT_TRUE(persistence.saveNotice());
        EXPECT_EQ(persistence.saveNotice()->title, "Unsaved changes");
        EXPECT_EQ(persistence.saveNotice()->detail, "read-only file system");

        // While the cause lasts the retry fails without a new toast.
        persistence.retryUnsavedChanges();
        // Both this retry and the poll after it fail for the same reason, and the list must still
        // hold just the first toast.
        h.settle();
        persistence.poll();
        h.settle();
        EXPECT_EQ(h.toasts, (std::vector<std::string>{"Save failed: read-only file system"}));
        EXPECT_EQ(persistence.unsavedChangesReason(), "read-only file system");

        h.storage->setSaveFailure(std::nullopt);
        c.retry(h);
        EXPECT_EQ(h.storage->readAsOtherProcess().settings.clipboardClearSeconds, 8);
        EXPECT_FALSE(persistence.unsavedChangesReason());
        EXPECT_FALSE(persistence.saveNotice());
    }
}

TEST_F(VaultPersistenceTest, NothingReadFromDiskReplacesAChangeThatIsNotOnDiskYet) {
    auto& persistence = startWith(AppLanguage::en);
    harness.storage->setSaveFailure("disk full");
    setClearSeconds(13);
    harness.advance(debounce);
    VaultData fromTool;
    fromTool.settings.clipboardClearSeconds = 14;
    harness.storage->writeAsOtherProcess(fromTool);

    // Neither the poll nor an explicit reload brings the file's older state
    // over the change, and no core operation works on the file meanwhile.
    persistence.poll();
    harness.settle();
    // Starts empty, so that a callback which never ran is told apart from one that answered false.
    std::optional<bool> reloaded;
    persistence.reload([&](bool done) { reloaded = done; });
    harness.settle();
    EXPECT_EQ(reloaded, false);
    bool workRan = false;
    std::string refusal;
    persistence.runVaultWritingOperation(
        VaultWriter::mailSync, [&](VaultRepository&, std::stop_token) { workRan = true; },
        [&](std::exception_ptr error, bool) {
            try {
                // The refusal arrives as an exception pointer, so it has to be thrown again to get
                // at its type and text.
                std::rethrow_exception(error);
            } catch (const CoreError& failure) {
                refusal = failure.description();
            }
        });
    harness.settle();
    EXPECT_FALSE(workRan);
    EXPECT_EQ(refusal, "Save failed: disk full");
    EXPECT_EQ(harness.vault.settings.clipboardClearSeconds, 13);

    // Once written, the change in memory is the file's (the last writer wins).
    harness.storage->setSaveFailure(std::nullopt);
    // The poll writes the unsaved 13 before anything is read; loading first would have brought the
    // other process's 14 into memory.
    persistence.poll();
    harness.settle();
    EXPECT_EQ(clearSecondsOnDisk(), 13);
    EXPECT_EQ(harness.vault.settings.clipboardClearSeconds, 13);
}

TEST_F(VaultPersistenceTest, AVaultThatCannotBeReadTakesNoChangeAndIsNeverWritten) {
    harness.storage->writeAsOtherProcess(VaultData{});
    harness.storage->writeRawVaultFile("not a vault");
    auto& persistence = harness.start();
    ASSERT_TRUE(persistence.vaultReadFailure());
    // The core's reason, in the interface's language.
    EXPECT_EQ(persistence.changeRefusal(),
              std::string(L10n(AppLanguage::en).changeRefusedVaultUnreadable()) +
                  "Invalid encrypted file format");

    // A change that reaches memory is not written: its waiter hears why at
    // once, and neither a flush nor a poll writes it.
    std::optional<std::string> heard;
    // The false return tells the caller that the change was refused, and the callback has already
    // run when the call returns, with the same reason as vaultReadFailure().
    EXPECT_FALSE(harness.change([](VaultData& vault) { vault.settings.maxStoredEmails = 3; },
                                [&](const std::optional<std::string>& error) { heard = error; }));
    EXPECT_EQ(heard, persistence.vaultReadFailure());
    persistence.flush();
    persistence.poll();
    harness.settle();
    EXPECT_EQ(harness.storage->saveCount(), 0);
    // Stopping is one more moment at which a save could happen, so the raw bytes are compared only
    // after it.
    harness.stop();
    EXPECT_EQ(testing::fileContents(harness.storage->vaultFile()), "not a vault");
}

// The refusal lasts only as long as the unreadable file. Once a poll loads a good one, changes are
// accepted and saved again without a restart.
TEST_F(VaultPersistenceTest, AGoodFileReadLaterEndsTheRefusal) {
    harness.storage->writeAsOtherProcess(VaultData{});
    harness.storage->writeRawVaultFile("not a vault");
    auto& persistence = harness.start();
    ASSERT_TRUE(persistence.vaultReadFailure());
    VaultData restored;
    restored.settings.clipboardClearSeconds = 17;
    harness.storage->writeAsOtherProcess(restored);

    persistence.poll();
    harness.settle();
    EXPECT_FALSE(persistence.vaultReadFailure());
    EXPECT_FALSE(persistence.changeRefusal());
    EXPECT_EQ(harness.vault.settings.clipboardClearSeconds, 17);
    EXPECT_TRUE(harness.change([](VaultData& vault) { vault.settings.maxStoredEmails = 9; }));
    harness.advance(debounce);
    EXPECT_EQ(harness.storage->readAsOtherProcess().settings.maxStoredEmails, 9);
}

} // namespace
} // namespace tovrin
