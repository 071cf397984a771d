// When the store runs WebDAV sync: shortly after saves of user edits, and
// when the settings window asks.
#include "state/WebDavAutoSync.hpp"

#include "state/Scheduler.hpp"
#include "state/WebDavSyncRunner.hpp"

namespace tovrin {

// A requested auto-sync, waiting for its delay or running its sync. Stopping
// it reaches a sync in progress.
struct WebDavAutoSync::Task {
    std::unique_ptr<ScheduledTimer> timer;
    std::stop_source stop;

    void cancel() {
        timer.reset();
        stop.request_stop();
    }
};

WebDavAutoSync::WebDavAutoSync(Services services, Host host)
    : services_(std::move(services)), host_(std::move(host)) {}

WebDavAutoSync::~WebDavAutoSync() = default;

bool WebDavAutoSync::isWanted() const {
    const WebDavSyncConfig& config = host_.vault().syncConfig;
    return config.enabled && config.autoSyncOnSave && config.isConfigured();
}

void WebDavAutoSync::requestAfterSave(bool triggered) {
    if (triggered && isWanted()) {
        schedule();
    }
}

void WebDavAutoSync::schedule() {
    if (task_) {
        task_->cancel();
    }
    auto task = std::make_shared<Task>();
    // A burst of edits leads to one sync, after the last of them.
    task->timer = services_.scheduler->after(delay, [this, task = task.get()] {
        // The settings may have changed during the wait.
        if (!task->stop.stop_requested() && isWanted()) {
            run(WebDavSyncMode::bidirectional, true, task);
        }
    });
    task_ = std::move(task);
}

bool WebDavAutoSync::isWaiting() const {
    return task_ && task_->timer && task_->timer->isActive();
}

void WebDavAutoSync::sync(WebDavSyncMode mode, bool silent) {
    run(mode, silent, nullptr);
}

void WebDavAutoSync::run(WebDavSyncMode mode, bool silent, const Task* caller) {
    if (host_.isSyncing()) {
        return;
    }
    if (!host_.vault().syncConfig.isConfigured()) {
        if (!silent) {
            host_.showToast(std::string(host_.text().notConfigured()), ToastKind::info);
        }
        return;
    }
    // An auto-sync requested before this sync would only repeat it.
    if (task_ && task_.get() != caller) {
        task_->cancel();
    }
    std::stop_token taskStop;
    if (caller) {
        taskStop = caller->stop.get_token();
    }
    host_.setSyncing(true);
    host_.runVaultWritingOperation(
        VaultWriter::webDavSync,
        [runner = services_.runner, mode,
         taskStop](VaultRepository& repository, std::optional<VaultData> fileContents,
                   std::stop_token storeStop) -> std::optional<VaultData> {
            std::stop_source stop;
            const auto forward = [&stop] { stop.request_stop(); };
            const std::stop_callback onStoreStop(storeStop, forward);
            const std::stop_callback onTaskStop(taskStop, forward);
            return runner->sync(repository, mode, std::move(fileContents), stop.get_token());
        },
        // The vault is taken from the sync, or reloaded after a failure,
        // which is recorded in it.
        [this, silent](std::exception_ptr error, bool) {
            if (!silent) {
                const L10n text = host_.text();
                if (error) {
                    host_.showToast(std::string(text.syncFailed()) + ": " +
                                        text.coreError(errorDescription(error)),
                                    ToastKind::failure);
                } else {
                    host_.showToast(std::string(text.syncComplete()), ToastKind::success);
                }
            }
            host_.setSyncing(false);
        });
}

bool WebDavAutoSync::isDestinationField(std::string WebDavSyncConfig::*field) {
    return field == &WebDavSyncConfig::url || field == &WebDavSyncConfig::username ||
           field == &WebDavSyncConfig::passphrase;
}

void WebDavAutoSync::changeDestination(std::string WebDavSyncConfig::*field, std::string value,
                                       std::function<void(bool applied)> done) {
    // A new address, account or passphrase decides who can read the vault
    // from now on: like an export, it always asks.
    host_.askOwner(
        [this, field, value = std::move(value), done = std::move(done)](bool approved) mutable {
            const bool applied = approved && host_.changeVault([&](VaultData& vault) {
                vault.syncConfig.*field = std::move(value);
            });
            if (done) {
                done(applied);
            }
        });
}

} // namespace tovrin
