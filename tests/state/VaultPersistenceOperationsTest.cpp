/*
 * Checks how VaultPersistence runs operations that write the vault file themselves, such as a mail
 * or WebDAV sync, while the user goes on editing the vault in memory. Unsaved edits are flushed
 * before the operation, saves wait while it runs, and its result is then merged with edits made
 * meanwhile and saved again if needed. Scripted runners with a gate hold an operation at a known
 * point, and the harness supplies storage and fake time. The last two tests call the merge
 * directly, without any persistence.
 */
#include "core/vault/VaultRepository.hpp"
#include "state/VaultPersistence.hpp"
#include "state/VaultWriteMerge.hpp"
#include "support/app/PersistenceHarness.hpp"
#include "support/app/ScriptedSyncRunners.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::PersistenceHarness;

TotpItem totp(std::string id, std::string issuer, Date updatedAt) {
    return TotpItem(std::move(id), issuer, "", "JBSWY3DPEHPK3PXP", 6, 30, TotpAlgorithm::sha1,
                    false, {}, updatedAt, updatedAt);
}

EmailOtpRecord email(std::string id) {
    EmailOtpRecord record;
    record.id = std::move(id);
    record.accountId = "acc";
    // at(0) below needs the account that start() puts in the file; without one it would throw and
    // the operation would fail.
    record.regexOtpCode = "123456";
    // Received when the fake clock starts, so no prune takes it as expired.
    record.receivedAt = testing::FakeTime().now();
    return record;
}

// What a mail sync writes: a new record and the account's sync state, in one
// mutation over what is on disk; handed back as the core's sync does.
VaultData writeMailRecord(VaultRepository& repository) {
    // Changes the contents on disk and not the vault in memory, so the result lacks edits that
    // have not been saved. Persistence has to merge those itself.
    return repository.mutate([](VaultData& vault) {
        vault.emails.push_back(email("acc:7"));
        vault.imapAccounts.at(0).lastUid = 7;
        vault.imapAccounts.at(0).lastError = "slow server";
    });
}

// The two kinds of operation: one that leaves the reading of the result to
// persistence, and one that hands back what it wrote.
enum class Result { readFromDisk, handedBack };

class VaultPersistenceOperationsTest : public ::testing::Test {
protected:
    // Held by pointer so that a loop can begin each pass with a new vault. The runners below are
    // kept across passes, which is why a test closes their gates again each time.
    std::unique_ptr<PersistenceHarness> harness = std::make_unique<PersistenceHarness>();
    testing::ScriptedMailSyncRunner mailSync;
    testing::ScriptedWebDavSyncRunner webDavSync;
    // Two fixed dates 100 s apart, used to decide which version of an item is newer.
    const Date earlier = dateFromSeconds(1'700'000'000);
    const Date later = dateFromSeconds(1'700'000'100);

    VaultPersistence& start() {
        VaultData vault;
        ImapAccount account;
        account.id = "acc";
        account.label = "Work";
        vault.imapAccounts = {account};
        // Written before persistence starts, so the account is part of the first load and not an
        // edit waiting to be saved.
        harness->storage->writeAsOtherProcess(vault);
        return harness->start();
    }

    // A mail sync behind the runner's gate, of the given kind; `given` hears
    // what persistence said the file holds; `afterWrite` runs once the sync
    // has written.
    void runMailSync(Result result, std::optional<bool>& reloaded,
                     std::optional<std::optional<VaultData>>* given = nullptr,
                     std::function<void()> afterWrite = {}) {
        const auto done = [&reloaded](std::exception_ptr error, bool answer) {
            EXPECT_FALSE(error);
            reloaded = answer;
        };
        // The script always reports the vault it wrote. The kind of operation decides whether
        // persistence gets to see it.
        mailSync.setSyncScript([afterWrite](VaultRepository& repository, const auto&) {
            MailSyncReport report;
            report.writtenVault = writeMailRecord(repository);
            // Still inside the operation: persistence has not yet received the result when this
            // runs.
            if (afterWrite) {
                afterWrite();
            }
            return report;
        });
        // The parameters of the callable select the kind. This one returns nothing and drops the
        // report, so persistence has to read the file to learn the result.
        if (result == Result::readFromDisk) {
            harness->persistence().runVaultWritingOperation(
                VaultWriter::mailSync,
                [this](VaultRepository& repository, std::stop_token) {
                    mailSync.sync(repository, 10, true, false, 600, std::nullopt);
                },
                done);
            return;
        }
        harness->persistence().runVaultWritingOperation(
            VaultWriter::mailSync,
            [this, given](VaultRepository& repository, std::optional<VaultData> fileContents,
                          std::stop_token) {
                if (given) {
                    *given = fileContents;
                }
                // Passes the contents on to the sync and returns the vault it wrote, which spares
                // persistence a read.
                return mailSync.sync(repository, 10, true, false, 600, std::move(fileContents))
                    .writtenVault;
            },
            done);
    }

    void addTotp(TotpItem item) {
        harness->change([&](VaultData& vault) { vault.totps.push_back(std::move(item)); });
    }
};

TEST_F(VaultPersistenceOperationsTest, AnEditBeforeTheSyncIsFlushedAndTheResultTaken) {
    for (const Result result : {Result::readFromDisk, Result::handedBack}) {
        SCOPED_TRACE(static_cast<int>(result));
        harness = std::make_unique<PersistenceHarness>();
        start();
        // The clock is not advanced, so this edit is still unsaved when the operation is
        // requested.
        addTotp(totp("t1", "Before", earlier));
        // Taken after the start, so that just the reads caused by the operation are compared
        // below.
        const auto loads = harness->storage->loadCount();

        std::optional<bool> reloaded;
        std::optional<std::optional<VaultData>> given;
        runMailSync(result, reloaded, &given);
        ASSERT_TRUE(harness->waitUntil([&] { return reloaded.has_value(); }));

        EXPECT_TRUE(*reloaded);
        // One item, not two: the flushed edit comes back with the result and must not be added
        // again by a merge.
        EXPECT_EQ(harness->vault.totps.size(), 1u);
        EXPECT_EQ(harness->vault.emails.size(), 1u);
        EXPECT_EQ(harness->vault.imapAccounts[0].lastUid, 7u);
        EXPECT_FALSE(harness->persistence().hasInFlightSave());
        EXPECT_EQ(harness->storage->saveCount(), 1); // the flush; nothing after
        // The file left by the sync is recorded as known. Otherwise the next check for changes
        // would take it for the work of another process.
        EXPECT_EQ(harness->persistence().lastVaultStamp(), harness->storage->fileStamp());
        if (result == Result::handedBack) {
            // The flushed file is the vault in memory, and what the
            // operation wrote needs no reading.
            ASSERT_TRUE(given && *given);
            EXPECT_EQ((*given)->totps.size(), 1u);
            EXPECT_EQ(harness->storage->loadCount(), loads);
        } else {
            // The single extra read is the one that fetches what the sync wrote.
            EXPECT_EQ(harness->storage->loadCount(), loads + 1);
        }
    }
}

TEST_F(VaultPersistenceOperationsTest, AFileAnotherProcessWroteIsNotTakenForTheVaultInMemory) {
    start();
    VaultData fromTool = harness->storage->readAsOtherProcess();
    fromTool.totps.push_back(totp("tool", "From the tool", earlier));
    // Replaces the file behind persistence's back, so the vault in memory no longer matches it.
    // Handing that vault over as the file's contents could make the sync drop the tool's item.
    harness->storage->writeAsOtherProcess(fromTool);

    std::optional<bool> reloaded;
    std::optional<std::optional<VaultData>> given;
    runMailSync(Result::handedBack, reloaded, &given);
    ASSERT_TRUE(harness->waitUntil([&] { return reloaded.has_value(); }));
    ASSERT_TRUE(given);
    EXPECT_FALSE(*given); // the operation reads the file itself
    // Memory ends up with both the tool's item and the mail record, because the sync changed the
    // newer file.
    ASSERT_EQ(harness->vault.totps.size(), 1u);
    EXPECT_EQ(harness->vault.totps[0].id, "tool");
    EXPECT_EQ(harness->vault.emails.size(), 1u);
}

TEST_F(VaultPersistenceOperationsTest, AFileAnotherProcessPutsInPlaceJustAfterTheSyncIsNoticed) {
    start();
    std::optional<bool> reloaded;
    // The tool reads the file after the sync has written it, so its version holds the mail record
    // and one more item. The vault handed back does not have that item.
    runMailSync(Result::handedBack, reloaded, nullptr, [this] {
        VaultData fromTool = harness->storage->readAsOtherProcess();
        fromTool.totps.push_back(totp("tool", "From the tool", earlier));
        harness->storage->writeAsOtherProcess(fromTool);
    });
    ASSERT_TRUE(harness->waitUntil([&] { return reloaded.has_value(); }));
    EXPECT_TRUE(harness->vault.totps.empty()); // what the sync wrote

    // This finds the change only if persistence kept the stamp of the sync's own file. Had it
    // recorded the stamp of the file now in place, the tool's item would go unnoticed.
    harness->persistence().reloadIfChangedOnDisk();
    ASSERT_TRUE(harness->waitUntil([&] { return harness->vault.totps.size() == 1; }));
    EXPECT_EQ(harness->vault.totps[0].id, "tool");
    EXPECT_EQ(harness->vault.emails.size(), 1u);
}

TEST_F(VaultPersistenceOperationsTest, AnEditDuringTheSyncIsMergedWithWhatTheSyncWrote) {
    for (const Result result : {Result::readFromDisk, Result::handedBack}) {
        SCOPED_TRACE(static_cast<int>(result));
        harness = std::make_unique<PersistenceHarness>();
        start();
        mailSync.gate().close();

        std::optional<bool> reloaded;
        runMailSync(result, reloaded);
        // The sync has begun and is held before it writes, so the changes below count as made
        // during the operation.
        ASSERT_TRUE(mailSync.gate().waitForArrival());
        addTotp(totp("t1", "During", earlier));
        harness->change([](VaultData& vault) { vault.imapAccounts[0].label = "Renamed"; });
        // Saves wait for the sync, so neither overwrites the other.
        harness->advance(1s);
        EXPECT_EQ(harness->storage->saveCount(), 0);

        mailSync.gate().open();
        ASSERT_TRUE(harness->waitUntil([&] { return reloaded.has_value(); }));
        // Lets the save of the merged vault come due. Before it, the edits made during the sync
        // might be in memory alone.
        harness->advance(80ms);
        for (const auto& vault : {harness->vault, harness->storage->readAsOtherProcess()}) {
            ASSERT_EQ(vault.totps.size(), 1u);
            EXPECT_EQ(vault.totps[0].issuer, "During");
            ASSERT_EQ(vault.emails.size(), 1u);
            // The label comes from the user and the two fields below from the sync, all on one
            // account. Taking the whole account from either side would lose the other's change.
            EXPECT_EQ(vault.imapAccounts[0].label, "Renamed");
            EXPECT_EQ(vault.imapAccounts[0].lastUid, 7u);
            EXPECT_EQ(vault.imapAccounts[0].lastError, "slow server");
        }
        EXPECT_FALSE(harness->persistence().hasInFlightSave());
    }
}

TEST_F(VaultPersistenceOperationsTest, WebDavSyncKeepsNewerLocalItemsAndLocalDeletions) {
    for (const Result result : {Result::readFromDisk, Result::handedBack}) {
        SCOPED_TRACE(static_cast<int>(result));
        harness = std::make_unique<PersistenceHarness>();
        auto& persistence = start();
        addTotp(totp("edited", "Old", earlier));
        addTotp(totp("deleted", "Gone", earlier));
        // Saves both items, so the sync finds them on disk. The deletion made later then has
        // something to remove.
        harness->advance(80ms);

        webDavSync.setCommittingScript(
            [&](VaultRepository& repository, WebDavSyncMode, std::optional<VaultData>) {
                // The sync works on the file as it was before the edits below, so its result still
                // holds "Old" and the deleted item.
                return std::optional(repository.mutate([&](VaultData& vault) {
                    vault.totps.push_back(totp("remote", "Remote", earlier));
                    vault.settings.mailPollIntervalMinutes = 9;
                }));
            });
        // Closed on each pass, because the runner is shared and the previous pass left its gate
        // open.
        webDavSync.gate().close();
        std::optional<bool> reloaded;
        const auto done = [&](std::exception_ptr, bool answer) { reloaded = answer; };
        if (result == Result::readFromDisk) {
            persistence.runVaultWritingOperation(
                VaultWriter::webDavSync,
                [this](VaultRepository& repository, std::stop_token stop) {
                    webDavSync.sync(repository, WebDavSyncMode::bidirectional, std::nullopt, stop);
                },
                done);
        } else {
            persistence.runVaultWritingOperation(
                VaultWriter::webDavSync,
                [this](VaultRepository& repository, std::optional<VaultData> fileContents,
                       std::stop_token stop) {
                    return webDavSync.sync(repository, WebDavSyncMode::bidirectional,
                                           std::move(fileContents), stop);
                },
                done);
        }
        ASSERT_TRUE(webDavSync.gate().waitForArrival());
        // "New" is dated 100 s after the version on disk and therefore wins. The erased item is
        // still in the sync's result, so its entry in deletedIds is what keeps it from coming
        // back.
        harness->change([&](VaultData& vault) {
            vault.totps[0].issuer = "New";
            vault.totps[0].updatedAt = later;
            vault.totps.erase(vault.totps.begin() + 1);
            vault.deletedIds["deleted"] = later;
        });
        webDavSync.gate().open();
        ASSERT_TRUE(harness->waitUntil([&] { return reloaded.has_value(); }));
        harness->advance(80ms);

        const auto onDisk = harness->storage->readAsOtherProcess();
        std::vector<std::string> issuers;
        for (const auto& item : onDisk.totps) {
            issuers.push_back(item.issuer);
        }
        EXPECT_EQ(issuers, (std::vector<std::string>{"New", "Remote"}));
        // The user did not touch the settings, so the value written by the sync stands.
        EXPECT_EQ(onDisk.settings.mailPollIntervalMinutes, 9);
        EXPECT_TRUE(onDisk.deletedIds.contains("deleted"));
        EXPECT_EQ(harness->vault.totps.size(), 2u);
    }
}

TEST_F(VaultPersistenceOperationsTest, OperationsRunOneAtATimeAndReportWhatTheyThrew) {
    auto& persistence = start();
    std::vector<std::string> order;
    std::exception_ptr firstError;
    persistence.runVaultWritingOperation(
        VaultWriter::mailReextraction,
        [](VaultRepository&, std::stop_token) { throw std::runtime_error("no AI"); },
        [&](std::exception_ptr error, bool) {
            firstError = error;
            order.push_back("first");
        });
    persistence.runVaultWritingOperation(
        VaultWriter::mailSync, [](VaultRepository&, std::stop_token) {},
        [&](std::exception_ptr, bool) { order.push_back("second"); });
    // True at once after the requests, before the event loop has turned.
    EXPECT_TRUE(persistence.isRunningVaultWritingOperation());

    ASSERT_TRUE(harness->waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(firstError);
    EXPECT_FALSE(persistence.isRunningVaultWritingOperation());
}

TEST(VaultWriteMergeTest, WebDavRulesForItemsAbsentFromDisk) {
    const Date deletedAt = dateFromSeconds(1'700'000'050);
    VaultData onDisk;
    // The removal date lies between the two edit dates below, so one item is older than its
    // removal and the other newer.
    onDisk.deletedIds = {{"removedRemotely", deletedAt}, {"editedAfterRemoval", deletedAt}};
    VaultData inMemory;
    // None of these is on disk. The first was edited at ...000, before its removal at ...050, and
    // is dropped. The second was edited at ...100 and survives. The third has no removal entry, so
    // it counts as new and is kept.
    inMemory.totps = {totp("removedRemotely", "A", dateFromSeconds(1'700'000'000)),
                      totp("editedAfterRemoval", "B", dateFromSeconds(1'700'000'100)),
                      totp("addedMeanwhile", "C", dateFromSeconds(1'700'000'000))};

    const auto merged =
        VaultWriteMerge::merge(VaultWriter::webDavSync, VaultData{}, inMemory, onDisk);

    std::vector<std::string> ids;
    for (const auto& item : merged.totps) {
        ids.push_back(item.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"editedAfterRemoval", "addedMeanwhile"}));
}

TEST(VaultWriteMergeTest, WebDavKeepsOtherPartsTheUserChangedAndTheSyncOutcome) {
    // The common starting point. Comparing each side with it tells who changed a part: a part that
    // differs in memory is the user's, and one that differs on disk is the sync's.
    VaultData atStart;
    atStart.syncConfig.url = "https://dav.example.com/vault.tvk";
    VaultData inMemory = atStart;
    inMemory.settings.clipboardClearSeconds = 5; // edited while syncing
    inMemory.syncConfig.autoSyncOnSave = false;  // edited while syncing
    VaultData onDisk = atStart;
    onDisk.aiConfig.apiKey = "from the server"; // changed by the sync
    onDisk.syncConfig.lastSyncAt = dateFromSeconds(1'700'000'000);
    onDisk.syncConfig.lastError = "late";

    const auto merged = VaultWriteMerge::merge(VaultWriter::webDavSync, atStart, inMemory, onDisk);

    EXPECT_EQ(merged.settings.clipboardClearSeconds, 5);
    EXPECT_EQ(merged.aiConfig.apiKey, "from the server");
    // Both sides changed syncConfig, so it is merged field by field: the user's switch is kept
    // along with the time and error that the sync recorded.
    EXPECT_FALSE(merged.syncConfig.autoSyncOnSave);
    EXPECT_EQ(merged.syncConfig.url, atStart.syncConfig.url);
    EXPECT_EQ(merged.syncConfig.lastSyncAt, onDisk.syncConfig.lastSyncAt);
    EXPECT_EQ(merged.syncConfig.lastError, "late");
}

} // namespace
} // namespace tovrin
