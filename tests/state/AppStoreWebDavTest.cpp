/*
 * Checks when the store runs a WebDAV sync and what the user sees of it. Each test writes a vault
 * to the harness storage, starts the store on it and moves the harness time by hand, so the 1500ms
 * wait is tested to the millisecond. A save that requests a sync starts this wait and a further
 * one restarts it, while a sync asked for directly skips the wait and reports in a toast. The
 * harness's webDavSync counts the runs and can hold them at a gate or script their answer. Results
 * are read after isSyncingWebDav has turned false.
 */
#include "core/sync/WebDavSyncError.hpp"
#include "core/vault/VaultRepository.hpp"
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::StoreHarness;

// An English vault whose sync is fully set up, then changed by `more`.
VaultData syncVault(const std::function<void(WebDavSyncConfig&)>& more = {}) {
    VaultData vault;
    vault.settings.language = AppLanguage::en;
    vault.syncConfig.enabled = true;
    vault.syncConfig.autoSyncOnSave = true;
    vault.syncConfig.url = "https://dav.example/tovrin/vault.bin";
    vault.syncConfig.passphrase = "correct horse battery";
    // The change runs last, so a test can override any of the values above, for example blank the
    // passphrase.
    if (more) {
        more(vault.syncConfig);
    }
    return vault;
}

class AppStoreWebDavTest : public ::testing::Test {
protected:
    StoreHarness harness;

    // The vault has to be in storage before start, because the store takes its settings from
    // there. The reference belongs to the harness and is good for the length of the test.
    AppStore& startWith(const std::function<void(WebDavSyncConfig&)>& more = {}) {
        harness.storage->writeAsOtherProcess(syncVault(more));
        return harness.start();
    }

    // Replaces the whole list with one item, so at(0) is the item of the latest edit. The true
    // given to persist asks for an auto-sync along with the save.
    static void editItem(AppStore& store, std::string issuer) {
        store.editVault([&](VaultData& vault) {
            vault.totps = {TotpItem("t1", issuer, "", "JBSWY3DPEHPK3PXP", 6, 30,
                                    TotpAlgorithm::sha1, false, {}, {}, {})};
        });
        store.persist(true);
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after
    // the call still run. The settle lets work queued by the finished sync, such as its toast,
    // arrive before the test looks.
    void finishSync(AppStore& store) {
        ASSERT_TRUE(harness.waitUntil([&] { return !store.isSyncingWebDav(); }));
        harness.settle();
    }
};

TEST_F(AppStoreWebDavTest, AnEditSyncsOnceAndSilently1500msAfterTheLastRequest) {
    auto& store = startWith();
    // The edits fall at 0, 500, 1000, 1500 and 2000ms, and the loop ends at 2500ms. Counted from
    // the first edit the wait would have run out at 1500ms, so a count of 0 here shows that each
    // request restarts it.
    for (int edit = 0; edit < 5; ++edit) {
        editItem(store, "Edit " + std::to_string(edit));
        EXPECT_TRUE(store.isWebDavAutoSyncWaiting());
        harness.advance(500ms);
    }
    EXPECT_EQ(harness.webDavSync->syncCount(), 0);
    // 500ms have already passed since the last edit, so this reaches 1499ms and the next step
    // exactly 1500ms.
    harness.advance(999ms);
    EXPECT_EQ(harness.webDavSync->syncCount(), 0);
    harness.advance(1ms);
    ASSERT_TRUE(harness.waitUntil([&] { return harness.webDavSync->syncCount() == 1; }));
    finishSync(store);
    EXPECT_EQ(harness.webDavSync->syncCount(), 1);
    // Its own sync did not stop it, and a silent sync shows nothing.
    EXPECT_FALSE(harness.webDavSync->lastSyncSawStop());
    EXPECT_EQ(store.toastMessage(), std::nullopt);
    // The sync read the last edit.
    EXPECT_EQ(harness.storage->readAsOtherProcess().totps.at(0).issuer, "Edit 4");
    // Long enough for several more waits, so a sync that requested another one by saving its
    // result would show up in the count.
    harness.advance(10s);
    EXPECT_EQ(harness.webDavSync->syncCount(), 1);
}

TEST_F(AppStoreWebDavTest, NoAutoSyncUnlessEverySettingAsksForIt) {
    struct Case {
        const char* name;
        // Applied to the vault before the store starts, so the setting is already missing when the
        // sync is requested.
        std::function<void(WebDavSyncConfig&)> atRequest;
        // Applied one second into the wait, when the request has already been accepted. An empty
        // function means that nothing changes meanwhile.
        std::function<void(WebDavSyncConfig&)> duringWait;
        bool triggerAutoSync = true;
    };
    const Case cases[] = {
        {"SyncDisabled", [](auto& config) { config.enabled = false; }, {}},
        {"AutoSyncOff", [](auto& config) { config.autoSyncOnSave = false; }, {}},
        {"NoPassphrase", [](auto& config) { config.passphrase = ""; }, {}},
        {"NotAWebUrl", [](auto& config) { config.url = "ftp://dav.example/vault"; }, {}},
        {"MailRecordEdit", {}, {}, false},
        {"AutoSyncSwitchedOffWhileWaiting",
         {},
         [](auto& config) { config.autoSyncOnSave = false; }},
        {"SyncDisabledWhileWaiting", {}, [](auto& config) { config.enabled = false; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets its own harness, so neither the sync count nor a waiting request carries
        // over from the case before.
        StoreHarness local;
        local.storage->writeAsOtherProcess(syncVault(test.atRequest));
        auto& store = local.start();
        store.editVault([](VaultData& vault) { vault.totps.clear(); });
        store.persist(test.triggerAutoSync);
        if (test.duringWait) {
            // One second lies inside the 1500ms wait. These cases pass only if the settings also
            // count after the request, not just at the moment it is made.
            local.advance(1s);
            store.editVault([&](VaultData& vault) { test.duringWait(vault.syncConfig); });
        }
        local.advance(5s);
        EXPECT_EQ(local.webDavSync->syncCount(), 0);
    }
}

TEST_F(AppStoreWebDavTest, ANewRequestStopsTheRunningAutoSync) {
    auto& store = startWith();
    // With the gate closed the sync starts but is held there, which keeps it running for as long
    // as the test needs.
    harness.webDavSync->gate().close();
    editItem(store, "First");
    harness.advance(1500ms);
    // Without this the second edit could come before the sync has begun, and would then merely
    // restart the wait instead of stopping a run.
    ASSERT_TRUE(harness.webDavSync->gate().waitForArrival());
    editItem(store, "Second");
    // Opened only after the second edit, so the held sync goes on with the stop already requested
    // and can report having seen it.
    harness.webDavSync->gate().open();
    finishSync(store);
    EXPECT_TRUE(harness.webDavSync->lastSyncSawStop());
    // The new request waits its own time and syncs again.
    harness.advance(1500ms);
    finishSync(store);
    EXPECT_EQ(harness.webDavSync->syncCount(), 2);
    EXPECT_FALSE(harness.webDavSync->lastSyncSawStop());
}

TEST_F(AppStoreWebDavTest, SettingsSyncRunsWheneverTheConfigurationIsComplete) {
    struct Case {
        const char* name;
        std::function<void(WebDavSyncConfig&)> config;
        std::function<WebDavSyncResult(VaultRepository&, WebDavSyncMode)> core;
        // Both the expected count and the switch for the checks that make sense only when a sync
        // runs.
        int syncs;
        std::string toast;
    };
    const Case cases[] = {
        {"Complete", {}, {}, 1, "Sync Complete"},
        {"DisabledButComplete",
         [](auto& config) { config.enabled = false; },
         {},
         1,
         "Sync Complete"},
        {"Failing",
         {},
         [](VaultRepository&, WebDavSyncMode) -> WebDavSyncResult {
             throw WebDavSyncError::httpError(401, "");
         },
         1,
         "Sync Failed: " + WebDavSyncError::httpError(401, "").description()},
        {"NoPassphrase", [](auto& config) { config.passphrase = " "; }, {}, 0, "Not Configured"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        StoreHarness local;
        local.storage->writeAsOtherProcess(syncVault(test.config));
        auto& store = local.start();
        // Starts as a mode the test does not ask for, so finding bidirectional at the end proves
        // that the script ran and was given it.
        WebDavSyncMode seenMode = WebDavSyncMode::push;
        local.webDavSync->setScript([&](VaultRepository& repository, WebDavSyncMode mode) {
            seenMode = mode;
            // A case without its own core answers with a default result, which counts as success
            // and gives the toast "Sync Complete".
            return test.core ? test.core(repository, mode) : WebDavSyncResult{};
        });

        store.syncWebDav(WebDavSyncMode::bidirectional, false);
        if (test.syncs) {
            // A second press while it runs does nothing, not even a toast.
            store.syncWebDav(WebDavSyncMode::bidirectional, false);
            EXPECT_EQ(store.toastMessage(), std::nullopt);
        }
        ASSERT_TRUE(local.waitUntil([&] { return !store.isSyncingWebDav(); }));
        local.settle();
        EXPECT_EQ(local.webDavSync->syncCount(), test.syncs);
        EXPECT_EQ(store.toastMessage(), test.toast);
        if (test.syncs) {
            EXPECT_EQ(seenMode, WebDavSyncMode::bidirectional);
        }
    }
}

TEST_F(AppStoreWebDavTest, ASettingsSyncCancelsAWaitingAutoSync) {
    auto& store = startWith();
    editItem(store, "Edited");
    // A third of the wait is over, so the auto-sync is still pending when the direct sync takes
    // its place.
    harness.advance(500ms);
    store.syncWebDav(WebDavSyncMode::bidirectional, false);
    EXPECT_FALSE(store.isWebDavAutoSyncWaiting());
    finishSync(store);
    EXPECT_EQ(store.toastMessage(), "Sync Complete");
    // It read the edit, and the auto-sync never comes.
    EXPECT_EQ(harness.storage->readAsOtherProcess().totps.at(0).issuer, "Edited");
    // Goes well past the remaining second of the old wait. The count stays at the one direct sync.
    harness.advance(5s);
    EXPECT_EQ(harness.webDavSync->syncCount(), 1);
}

} // namespace
} // namespace tovrin
