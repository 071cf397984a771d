// When the store runs WebDAV sync: shortly after saves of user edits, and
// when the settings window asks.
#include "state/AppStore.hpp"
#include "state/AppStoreInternals.hpp"

namespace tovrin {

// A requested auto-sync, waiting for its delay or running its sync. Stopping
// it reaches a sync in progress.
struct AppStore::WebDavAutoSyncTask {
    std::unique_ptr<ScheduledTimer> timer;
    std::stop_source stop;

    void cancel() {
        timer.reset();
        stop.request_stop();
    }
};

bool AppStore::wantsWebDavAutoSync() const {
    const WebDavSyncConfig& config = vault_.syncConfig;
    return config.enabled && config.autoSyncOnSave && config.isConfigured();
}

void AppStore::requestWebDavAutoSync(bool triggerAutoSync) {
    if (triggerAutoSync && wantsWebDavAutoSync()) {
        scheduleWebDavAutoSync();
    }
}

void AppStore::scheduleWebDavAutoSync() {
    if (webDavAutoSyncTask_) {
        webDavAutoSyncTask_->cancel();
    }
    auto task = std::make_shared<WebDavAutoSyncTask>();
    // A burst of edits leads to one sync, after the last of them.
    task->timer = services_.scheduler->after(webDavAutoSyncDelay, [this, task = task.get()] {
        // The settings may have changed during the wait.
        if (!task->stop.stop_requested() && wantsWebDavAutoSync()) {
            runWebDavSync(WebDavSyncMode::bidirectional, true, task);
        }
    });
    webDavAutoSyncTask_ = std::move(task);
}

bool AppStore::isWebDavAutoSyncWaiting() const {
    return webDavAutoSyncTask_ && webDavAutoSyncTask_->timer &&
           webDavAutoSyncTask_->timer->isActive();
}

void AppStore::syncWebDav(WebDavSyncMode mode, bool silent) {
    runWebDavSync(mode, silent, nullptr);
}

void AppStore::runWebDavSync(WebDavSyncMode mode, bool silent, const WebDavAutoSyncTask* caller) {
    if (isSyncingWebDav_) {
        return;
    }
    if (!vault_.syncConfig.isConfigured()) {
        if (!silent) {
            showToast(std::string(l10n().notConfigured()), ToastKind::info);
        }
        return;
    }
    // An auto-sync requested before this sync would only repeat it.
    if (webDavAutoSyncTask_ && webDavAutoSyncTask_.get() != caller) {
        webDavAutoSyncTask_->cancel();
    }
    std::stop_token taskStop;
    if (caller) {
        taskStop = caller->stop.get_token();
    }
    setIsSyncingWebDav(true);
    runVaultWritingOperation(
        VaultWriter::webDavSync,
        [runner = services_.webDavSync, mode, taskStop](VaultRepository& repository,
                                                        std::stop_token storeStop) {
            std::stop_source stop;
            const auto forward = [&stop] { stop.request_stop(); };
            const std::stop_callback onStoreStop(storeStop, forward);
            const std::stop_callback onTaskStop(taskStop, forward);
            runner->sync(repository, mode, stop.get_token());
        },
        // The vault is reloaded either way: a failure is recorded in it.
        [this, silent](std::exception_ptr error, bool) {
            if (!silent) {
                const L10n text = l10n();
                if (error) {
                    showToast(std::string(text.syncFailed()) + ": " +
                                  text.coreError(errorDescription(error)),
                              ToastKind::failure);
                } else {
                    showToast(std::string(text.syncComplete()), ToastKind::success);
                }
            }
            setIsSyncingWebDav(false);
        });
}

bool AppStore::isSyncDestinationField(std::string WebDavSyncConfig::*field) {
    return field == &WebDavSyncConfig::url || field == &WebDavSyncConfig::username ||
           field == &WebDavSyncConfig::passphrase;
}

void AppStore::changeSyncDestination(std::string WebDavSyncConfig::*field, std::string value,
                                     std::function<void(bool applied)> done) {
    // A new address, account or passphrase decides who can read the vault
    // from now on: like an export, it always asks.
    revealGate_.askDeviceOwner(
        OwnerCheckPurpose::changeSyncDestination,
        [this, field, value = std::move(value),
         done = std::move(done)](const DeviceOwnerVerdict& verdict) mutable {
            const bool applied =
                verdict.approved() &&
                changeVault([&](VaultData& vault) { vault.syncConfig.*field = std::move(value); },
                            false);
            if (done) {
                done(applied);
            }
        });
}

} // namespace tovrin
