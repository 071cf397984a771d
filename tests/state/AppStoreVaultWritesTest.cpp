/*
 * Checks that edits in the store and an operation that writes the vault file, such as a mail or
 * WebDAV sync, do not undo each other. The store saves pending edits first, runs the operation on
 * the file, merges what was edited meanwhile with what is now on disk, and then calls the
 * completion with any error. Tests close a gate to hold the operation open and edit the vault
 * during it. The last two call the merge directly with its three inputs: the vault at the start,
 * in memory and on disk.
 */
#include "core/vault/VaultRepository.hpp"
#include "state/AppStore.hpp"
#include "state/VaultWriteMerge.hpp"
#include "support/app/StoreHarness.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::StoreHarness;

// Uses one date for both creation and update. The update date is what the WebDAV merge weighs
// against a deletion.
TotpItem totp(std::string id, std::string issuer, Date updatedAt) {
    return TotpItem(std::move(id), issuer, "", "JBSWY3DPEHPK3PXP", 6, 30, TotpAlgorithm::sha1,
                    false, {}, updatedAt, updatedAt);
}

EmailOtpRecord email(std::string id) {
    EmailOtpRecord record;
    record.id = std::move(id);
    record.accountId = "acc";
    record.regexOtpCode = "123456";
    // Received when the fake clock starts, so no prune takes it as expired.
    record.receivedAt = testing::FakeTime().now();
    return record;
}

// What a mail sync writes: a new record and the account's sync state, in one
// mutation over what is on disk.
MailSyncReport writeMailRecord(VaultRepository& repository) {
    // Works on the file and not on the store's memory, so the two differ until the store reloads.
    repository.mutate([](VaultData& vault) {
        vault.emails.push_back(email("acc:7"));
        // Throws if the account is missing, so a wrongly prepared vault shows up as an error.
        vault.imapAccounts.at(0).lastUid = 7;
        vault.imapAccounts.at(0).lastError = "slow server";
    });
    return {};
}

class AppStoreVaultWritesTest : public ::testing::Test {
protected:
    StoreHarness harness;
    // 100 s apart, so that an edit or deletion dated later is clearly newer than the item it
    // concerns.
    const Date earlier = dateFromSeconds(1'700'000'000);
    const Date later = dateFromSeconds(1'700'000'100);

    AppStore& start() {
        VaultData vault;
        ImapAccount account;
        account.id = "acc";
        account.label = "Work";
        vault.imapAccounts = {account};
        harness.storage->writeAsOtherProcess(vault);
        return harness.start();
    }

    // Has no value until the completion has run, which is what tests wait for. The completion
    // writes through the reference, so the caller's variable must live that long.
    void runMailSync(AppStore& store, std::optional<bool>& reloaded) {
        store.runVaultWritingOperation(
            VaultWriter::mailSync,
            [this](VaultRepository& repository, std::stop_token) {
                // Calls the sync itself instead of the store's syncMail, and drops the report, so
                // no toast or announcement gets in the way.
                harness.mailSync->sync(repository, 10, true, false, 600, std::nullopt);
            },
            [&](std::exception_ptr error, bool result) {
                EXPECT_FALSE(error);
                reloaded = result;
            });
    }

    static void addTotp(AppStore& store, TotpItem item) {
        // The item is moved into the vault, so this edit may run just once.
        store.editVault([&](VaultData& vault) { vault.totps.push_back(std::move(item)); });
        store.persist(true);
    }
};

// The clock does not move between the edit and the sync, so the delayed save is still pending. The
// operation has to write it first, or the reload would lose the item.
TEST_F(AppStoreVaultWritesTest, AnEditBeforeTheSyncIsFlushedAndTheResultReloaded) {
    auto& store = start();
    harness.mailSync->setSyncScript(
        [](VaultRepository& repository, const auto&) { return writeMailRecord(repository); });
    addTotp(store, totp("t1", "Before", earlier));

    std::optional<bool> reloaded;
    runMailSync(store, reloaded);
    ASSERT_TRUE(harness.waitUntil([&] { return reloaded.has_value(); }));

    EXPECT_TRUE(*reloaded);
    EXPECT_EQ(store.vault().totps.size(), 1u);
    EXPECT_EQ(store.vault().emails.size(), 1u);
    EXPECT_EQ(store.vault().imapAccounts[0].lastUid, 7u);
    EXPECT_FALSE(store.hasInFlightSave());
    EXPECT_EQ(harness.storage->saveCount(), 1); // the flush; nothing after
}

// Adds an item and renames the account while the sync is held, then expects these edits and the
// sync's own results both in memory and on disk.
TEST_F(AppStoreVaultWritesTest, AnEditDuringTheSyncIsMergedWithWhatTheSyncWrote) {
    auto& store = start();
    harness.mailSync->setSyncScript(
        [](VaultRepository& repository, const auto&) { return writeMailRecord(repository); });
    harness.mailSync->gate().close();

    std::optional<bool> reloaded;
    runMailSync(store, reloaded);
    ASSERT_TRUE(harness.mailSync->gate().waitForArrival());
    addTotp(store, totp("t1", "During", earlier));
    store.editVault([](VaultData& vault) { vault.imapAccounts[0].label = "Renamed"; });
    store.persist(false);
    // The store's own saves wait for the sync, so neither overwrites the other.
    harness.advance(1s);
    EXPECT_EQ(harness.storage->saveCount(), 0);

    harness.mailSync->gate().open();
    ASSERT_TRUE(harness.waitUntil([&] { return reloaded.has_value(); }));
    // The merged vault is written by a delayed save after the operation, so give that time to run.
    harness.advance(80ms);

    for (const auto& vault : {store.vault(), harness.storage->readAsOtherProcess()}) {
        ASSERT_EQ(vault.totps.size(), 1u);
        EXPECT_EQ(vault.totps[0].issuer, "During");
        ASSERT_EQ(vault.emails.size(), 1u);
        // The account is merged field by field: the label comes from the user's edit, the last uid
        // and error from the sync.
        EXPECT_EQ(vault.imapAccounts[0].label, "Renamed");
        EXPECT_EQ(vault.imapAccounts[0].lastUid, 7u);
        EXPECT_EQ(vault.imapAccounts[0].lastError, "slow server");
    }
    EXPECT_FALSE(store.hasInFlightSave());
}

TEST_F(AppStoreVaultWritesTest, WebDavSyncKeepsNewerLocalItemsAndLocalDeletions) {
    auto& store = start();
    addTotp(store, totp("edited", "Old", earlier));
    addTotp(store, totp("deleted", "Gone", earlier));
    // Saves both items, so the sync starts from a file that still holds the one deleted later.
    harness.advance(80ms);

    harness.webDavSync->setScript([&](VaultRepository& repository, WebDavSyncMode) {
        repository.mutate([&](VaultData& vault) {
            vault.totps.push_back(totp("remote", "Remote", earlier));
            // The user leaves the settings alone during the sync, so this value from the file has
            // to win.
            vault.settings.mailPollIntervalMinutes = 9;
        });
        return WebDavSyncResult{};
    });
    harness.webDavSync->gate().close();
    std::optional<bool> reloaded;
    store.runVaultWritingOperation(
        VaultWriter::webDavSync,
        [this](VaultRepository& repository, std::stop_token stop) {
            harness.webDavSync->sync(repository, WebDavSyncMode::bidirectional, stop);
        },
        [&](std::exception_ptr, bool result) { reloaded = result; });
    ASSERT_TRUE(harness.webDavSync->gate().waitForArrival());
    store.editVault([&](VaultData& vault) {
        vault.totps[0].issuer = "New";
        vault.totps[0].updatedAt = later;
        // Removes the second item, the one with the id deleted. The deletion is also recorded with
        // its time, and that record must reach the disk.
        vault.totps.erase(vault.totps.begin() + 1);
        vault.deletedIds["deleted"] = later;
    });
    store.persist(true);
    harness.webDavSync->gate().open();
    ASSERT_TRUE(harness.waitUntil([&] { return reloaded.has_value(); }));
    harness.advance(80ms);

    const auto onDisk = harness.storage->readAsOtherProcess();
    std::vector<std::string> issuers;
    for (const auto& item : onDisk.totps) {
        issuers.push_back(item.issuer);
    }
    // The file held the old edited item, the deleted one and the remote one. The newer edit
    // replaces the first, and the deletion holds against the second.
    EXPECT_EQ(issuers, (std::vector<std::string>{"New", "Remote"}));
    EXPECT_EQ(onDisk.settings.mailPollIntervalMinutes, 9);
    EXPECT_TRUE(onDisk.deletedIds.contains("deleted"));
    EXPECT_EQ(store.vault().totps.size(), 2u);
}

// An exception goes to the completion of its own operation and not to the caller, and the next
// operation in line still runs.
TEST_F(AppStoreVaultWritesTest, OperationsRunOneAtATimeAndReportWhatTheyThrew) {
    auto& store = start();
    std::vector<std::string> order;
    std::exception_ptr firstError;
    store.runVaultWritingOperation(
        VaultWriter::mailReextraction,
        [](VaultRepository&, std::stop_token) { throw std::runtime_error("no AI"); },
        [&](std::exception_ptr error, bool) {
            firstError = error;
            order.push_back("first");
        });
    store.runVaultWritingOperation(
        VaultWriter::mailSync, [](VaultRepository&, std::stop_token) {},
        [&](std::exception_ptr, bool) { order.push_back("second"); });
    // Both calls have returned by now while work is still outstanding, so the results have to be
    // awaited.
    EXPECT_TRUE(store.persistence().isRunningVaultWritingOperation());

    ASSERT_TRUE(harness.waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(firstError);
    EXPECT_FALSE(store.persistence().isRunningVaultWritingOperation());
}

TEST(VaultWriteMergeTest, WebDavRulesForItemsAbsentFromDisk) {
    const Date deletedAt = dateFromSeconds(1'700'000'050);
    VaultData onDisk;
    // The deletions are dated between the two updates below. An item updated at 1,700,000,000 is
    // older than its deletion at 1,700,000,050 and goes; one updated at 1,700,000,100 is newer and
    // stays. An item with no deletion on record counts as new and stays too.
    onDisk.deletedIds = {{"removedRemotely", deletedAt}, {"editedAfterRemoval", deletedAt}};
    VaultData inMemory;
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
    VaultData atStart;
    atStart.syncConfig.url = "https://dav.example.com/vault.tvk";
    // Memory and disk both begin as copies of the starting vault, so whatever differs from it
    // tells which side made the change.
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
    // The sync settings are split: the switch keeps the user's edit, while the time and error of
    // the last sync come from disk.
    EXPECT_FALSE(merged.syncConfig.autoSyncOnSave);
    EXPECT_EQ(merged.syncConfig.url, atStart.syncConfig.url);
    EXPECT_EQ(merged.syncConfig.lastSyncAt, onDisk.syncConfig.lastSyncAt);
    EXPECT_EQ(merged.syncConfig.lastError, "late");
}

} // namespace
} // namespace tovrin
