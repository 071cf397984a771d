/*
 * Checks when an automatic WebDAV sync starts, stops or stays away, and how it differs from a sync
 * asked for in the settings. The bench joins a real WebDavAutoSync to the persistence harness and
 * replaces the network side with a scripted runner, which counts syncs, can be held at a gate and
 * records whether it was told to stop. An edit passes through the vault and its save request,
 * waits 1500 ms on the harness clock and then reaches the runner, while the syncing flag in the
 * bench shows when a run has ended.
 */
#include "state/WebDavAutoSync.hpp"

#include "core/sync/WebDavSyncError.hpp"
#include "core/vault/VaultRepository.hpp"
#include "support/app/PersistenceHarness.hpp"
#include "support/app/ScriptedSyncRunners.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::PersistenceHarness;

// An English vault whose sync is fully set up, then changed by `more`.
VaultData syncVault(const std::function<void(WebDavSyncConfig&)>& more = {}) {
    VaultData vault;
    vault.settings.language = AppLanguage::en;
    vault.syncConfig.enabled = true;
    vault.syncConfig.autoSyncOnSave = true;
    vault.syncConfig.url = "https://dav.example/tovrin/vault.bin";
    vault.syncConfig.passphrase = "correct horse battery";
    if (more) {
        more(vault.syncConfig);
    }
    return vault;
}

// A WebDavAutoSync on persistence in a harness; the syncing flag and the
// owner's answer, which a store would lend, are kept here.
class AutoSyncBench {
public:
    PersistenceHarness harness;
    // Does not own the runner, and is null until start() has run.
    testing::ScriptedWebDavSyncRunner* runner = nullptr;
    bool syncing = false;

    // The vault is written before the harness starts, so the persistence loads these sync settings
    // from the file as it would in use.
    WebDavAutoSync& start(const std::function<void(WebDavSyncConfig&)>& more = {}) {
        harness.storage->writeAsOtherProcess(syncVault(more));
        harness.start();
        auto scripted = std::make_shared<testing::ScriptedWebDavSyncRunner>();
        // Taken before the shared pointer is moved into the services, after which `scripted` is
        // empty.
        runner = scripted.get();
        // The callbacks capture this bench, so it must stay at its address while the sync exists.
        // The owner's question is answered with yes at once, so no test waits for it.
        WebDavAutoSync::Host host{
            .vault = [this]() -> const VaultData& { return harness.vault; },
            .text = [] { return L10n(AppLanguage::en); },
            .showToast = [this](std::string message,
                                ToastKind) { harness.toasts.push_back(std::move(message)); },
            .isSyncing = [this] { return syncing; },
            .setSyncing = [this](bool value) { syncing = value; },
            .askOwner = [](const std::function<void(bool)>& answer) { answer(true); },
            .changeVault = [this](const auto& edit) { return harness.change(edit); },
            .runVaultWritingOperation =
                [this](VaultWriter writer, VaultPersistence::VaultHandingBackWork work,
                       VaultPersistence::VaultWritingDone done) {
                    harness.persistence().runVaultWritingOperation(writer, std::move(work),
                                                                   std::move(done));
                },
        };
        autoSync_ = std::make_unique<WebDavAutoSync>(
            WebDavAutoSync::Services{std::move(scripted), harness.time}, std::move(host));
        return *autoSync_;
    }

    // A user's edit and its save, which asks for an auto-sync.
    void editItem(std::string issuer, bool triggerAutoSync = true) {
        harness.change([&](VaultData& vault) {
            vault.totps = {TotpItem("t1", issuer, "", "JBSWY3DPEHPK3PXP", 6, 30,
                                    TotpAlgorithm::sha1, false, {}, {}, {})};
        });
        // The flag is passed on even when false, so that the auto-sync itself decides to ignore
        // the request.
        autoSync_->requestAfterSave(triggerAutoSync);
    }

    // Returns after one settle when no sync runs. A failed ASSERT here leaves only this helper,
    // and the calling test goes on.
    void finishSync() {
        ASSERT_TRUE(harness.waitUntil([&] { return !syncing; }));
        harness.settle();
    }

private:
    // Declared last: goes before the persistence it uses.
    std::unique_ptr<WebDavAutoSync> autoSync_;
};

class WebDavAutoSyncTest : public ::testing::Test {
protected:
    AutoSyncBench bench;
    // Bound to the bench's member, so it has to be declared after the bench.
    PersistenceHarness& harness = bench.harness;
};

TEST_F(WebDavAutoSyncTest, AnEditSyncsOnceAndSilently1500msAfterTheLastRequest) {
    auto& autoSync = bench.start();
    for (int edit = 0; edit < 5; ++edit) {
        bench.editItem("Edit " + std::to_string(edit));
        EXPECT_TRUE(autoSync.isWaiting());
        harness.advance(500ms);
    }
    // The requests came at 0, 500, 1000, 1500 and 2000 ms, and the clock is now at 2500. The sync
    // is due at 3500, which the next two steps, 999 ms and 1 ms, approach and reach.
    EXPECT_EQ(bench.runner->syncCount(), 0);
    harness.advance(999ms);
    EXPECT_EQ(bench.runner->syncCount(), 0);
    harness.advance(1ms);
    ASSERT_TRUE(harness.waitUntil([&] { return bench.runner->syncCount() == 1; }));
    bench.finishSync();
    EXPECT_EQ(bench.runner->syncCount(), 1);
    // Its own sync did not stop it, and a silent sync shows nothing.
    EXPECT_FALSE(bench.runner->lastSyncSawStop());
    EXPECT_TRUE(harness.toasts.empty());
    // The sync read the last edit.
    EXPECT_EQ(harness.storage->readAsOtherProcess().totps.at(0).issuer, "Edit 4");
    harness.advance(10s);
    EXPECT_EQ(bench.runner->syncCount(), 1);
}

// The settings are looked at twice, at the request and again when the wait ends; the last two
// cases pass the first look and must fail the second.
TEST_F(WebDavAutoSyncTest, NoAutoSyncUnlessEverySettingAsksForIt) {
    struct Case {
        const char* name;
        std::function<void(WebDavSyncConfig&)> atRequest;
        std::function<void(WebDavSyncConfig&)> duringWait;
        bool triggerAutoSync = true;
    };
    // An empty function means that the step changes nothing, so a row names only the setting that
    // differs.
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
        AutoSyncBench local;
        local.start(test.atRequest);
        local.editItem("Edited", test.triggerAutoSync);
        if (test.duringWait) {
            local.harness.advance(1s);
            // At 1000 of the 1500 ms. The vault is edited directly, so that no new request
            // restarts the wait.
            test.duringWait(local.harness.vault.syncConfig);
        }
        local.harness.advance(5s);
        EXPECT_EQ(local.runner->syncCount(), 0);
    }
}

TEST_F(WebDavAutoSyncTest, ANewRequestStopsTheRunningAutoSync) {
    bench.start();
    bench.runner->gate().close();
    // The gate holds this first sync inside the runner, so the second edit meets it running rather
    // than waiting.
    bench.editItem("First");
    harness.advance(1500ms);
    ASSERT_TRUE(bench.runner->gate().waitForArrival());
    bench.editItem("Second");
    bench.runner->gate().open();
    bench.finishSync();
    EXPECT_TRUE(bench.runner->lastSyncSawStop());
    // The new request waits its own time and syncs again.
    harness.advance(1500ms);
    bench.finishSync();
    EXPECT_EQ(bench.runner->syncCount(), 2);
    // This flag belongs to the latest run, so the stop sent to the first sync must not leak into
    // the second.
    EXPECT_FALSE(bench.runner->lastSyncSawStop());
}

TEST_F(WebDavAutoSyncTest, SettingsSyncRunsWheneverTheConfigurationIsComplete) {
    struct Case {
        const char* name;
        std::function<void(WebDavSyncConfig&)> config;
        std::function<WebDavSyncResult(VaultRepository&, WebDavSyncMode)> core;
        int syncs;
        std::string toast;
    };
    // A sync from the settings ignores the enabled switch but still needs a passphrase, and one
    // made of a blank counts as none.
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
        AutoSyncBench local;
        auto& autoSync = local.start(test.config);
        // Starts with a mode the test never asks for, so that the final check proves the mode was
        // passed on.
        WebDavSyncMode seenMode = WebDavSyncMode::push;
        // The script refers to variables of this iteration, so finishSync() has to end the run
        // before they go.
        local.runner->setScript([&](VaultRepository& repository, WebDavSyncMode mode) {
            seenMode = mode;
            return test.core ? test.core(repository, mode) : WebDavSyncResult{};
        });

        autoSync.sync(WebDavSyncMode::bidirectional, false);
        // Left out for the unconfigured case, which shows its toast without starting a run.
        if (test.syncs) {
            // A second press while it runs does nothing, not even a toast.
            autoSync.sync(WebDavSyncMode::bidirectional, false);
            EXPECT_TRUE(local.harness.toasts.empty());
        }
        local.finishSync();
        EXPECT_EQ(local.runner->syncCount(), test.syncs);
        EXPECT_EQ(local.harness.lastToast(), test.toast);
        if (test.syncs) {
            EXPECT_EQ(seenMode, WebDavSyncMode::bidirectional);
        }
    }
}

TEST_F(WebDavAutoSyncTest, ASettingsSyncCancelsAWaitingAutoSync) {
    auto& autoSync = bench.start();
    bench.editItem("Edited");
    // Long enough for the edit to be saved, but 1000 ms before the auto-sync is due, so the manual
    // sync meets it still waiting.
    harness.advance(500ms);
    autoSync.sync(WebDavSyncMode::bidirectional, false);
    EXPECT_FALSE(autoSync.isWaiting());
    bench.finishSync();
    EXPECT_EQ(harness.lastToast(), "Sync Complete");
    // It read the edit, and the auto-sync never comes.
    EXPECT_EQ(harness.storage->readAsOtherProcess().totps.at(0).issuer, "Edited");
    harness.advance(5s);
    EXPECT_EQ(bench.runner->syncCount(), 1);
}

} // namespace
} // namespace tovrin
