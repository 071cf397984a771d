// Saving the vault (debounced, one serial I/O worker, numbered requests),
// flushing, reloading, and noticing writes by other processes.
#include "core/base/CoreError.hpp"
#include "state/AppStore.hpp"
#include "state/AppStoreInternals.hpp"
#include "state/SerialIoWorker.hpp"

namespace tovrin {

std::string errorDescription(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const CoreError& coreError) {
        return coreError.description();
    } catch (const std::exception&) {
        // Library messages may quote the bytes they choked on, which can be
        // part of a secret: only the core's own texts are shown.
        return {};
    } catch (...) {
        return {};
    }
}

AppStore::LoadOutcome AppStore::loadNow() {
    LoadOutcome outcome;
    try {
        outcome.vault = storage().load();
        outcome.stamp = storage().fileStamp();
    } catch (...) {
        outcome.error = errorDescription(std::current_exception());
    }
    return outcome;
}

bool AppStore::applyLoadOutcome(LoadOutcome outcome) {
    if (!outcome.vault) {
        lastLoadError_ = outcome.error;
        showLoadFailure(outcome.error);
        return false;
    }
    const bool hotkeyWasEnabled = vault_.settings.globalHotkeyEnabled;
    hasLoadedVault_ = true;
    lastLoadError_.clear();
    setVault(std::move(*outcome.vault));
    lastVaultStamp_ = outcome.stamp;
    pruneExpiredEmails();
    refreshCodes();
    if (vault_.settings.globalHotkeyEnabled != hotkeyWasEnabled && onHotkeySettingChanged) {
        onHotkeySettingChanged(vault_.settings.globalHotkeyEnabled);
    }
    return true;
}

void AppStore::showLoadFailure(const std::string& error) {
    showToast(l10n().pick("读取失败：", "Load failed: ") + l10n().coreError(error),
              ToastKind::failure);
}

void AppStore::showSaveFailure(const std::string& error) {
    showToast(l10n().pick("保存失败：", "Save failed: ") + l10n().coreError(error),
              ToastKind::failure);
}

void AppStore::persist(bool triggerAutoSync) {
    refreshCodes();
    if (!hasLoadedVault_) {
        // The document in memory is the placeholder over a file that could
        // not be read; writing it would destroy that file. Say so every time,
        // so that no "Saved" ever stands for a change that cannot be kept.
        showSaveFailure(lastLoadError_);
        return;
    }
    requestWebDavAutoSync(triggerAutoSync);
    cancelPendingSave();
    auto save = std::make_shared<PendingSave>();
    save->generation = ++saveGeneration_;
    save->snapshot = vault_;
    hasInFlightSave_ = true;
    pendingSave_ = save;
    // While a core operation writes the file the save waits: the
    // operation's end merges and saves.
    if (!runningOperation_) {
        save->timer = services_.scheduler->after(saveDebounce, [this, save] { submitSave(save); });
    }
}

void AppStore::cancelPendingSave() {
    if (!pendingSave_) {
        return;
    }
    pendingSave_->timer.reset();
    pendingSave_->cancelled = true;
    pendingSave_.reset();
}

void AppStore::submitSave(std::shared_ptr<PendingSave> save) {
    save->timer.reset();
    ioWorker_->post([this, save] {
        if (save->cancelled) {
            return;
        }
        try {
            storage().save(save->snapshot);
            auto stamp = storage().fileStamp();
            onGuiThread(
                [this, generation = save->generation, stamp] { completeSave(generation, stamp); });
        } catch (...) {
            onGuiThread([this, generation = save->generation,
                         error = errorDescription(std::current_exception())] {
                failSave(generation, error);
            });
        }
    });
}

void AppStore::completeSave(std::uint64_t generation, std::optional<VaultFileStamp> stamp) {
    if (generation != saveGeneration_ || generation <= flushedGeneration_) {
        return;
    }
    lastVaultStamp_ = stamp;
    hasInFlightSave_ = false;
    pendingSave_.reset();
}

void AppStore::failSave(std::uint64_t generation, const std::string& error) {
    if (generation == saveGeneration_ && generation > flushedGeneration_) {
        hasInFlightSave_ = false;
        pendingSave_.reset();
    }
    showSaveFailure(error);
}

void AppStore::flushPendingSave() {
    if (!hasInFlightSave_ && !pendingSave_) {
        return;
    }
    cancelPendingSave();
    std::optional<VaultFileStamp> stamp;
    ioWorker_->postAndWait([this, &stamp, snapshot = vault_] {
        try {
            storage().save(snapshot);
        } catch (...) {
            // A flush runs on the way out or before a core operation reads
            // the file; the change stays in memory and the next save retries.
        }
        stamp = storage().fileStamp();
    });
    lastVaultStamp_ = stamp;
    hasInFlightSave_ = false;
    flushedGeneration_ = saveGeneration_;
}

void AppStore::drainIoQueue() {
    ioWorker_->drain();
}

void AppStore::reloadFromDisk(std::function<void(bool)> done) {
    // A save waiting for its debounce goes first, so the load reads it.
    if (pendingSave_ && pendingSave_->timer) {
        submitSave(pendingSave_);
    }
    const auto generation = saveGeneration_;
    ++reloadsInFlight_;
    ioWorker_->post([this, generation, done = std::move(done)]() mutable {
        auto outcome = std::make_shared<LoadOutcome>(loadNow());
        onGuiThread([this, generation, outcome, done = std::move(done)] {
            --reloadsInFlight_;
            bool reloaded = false;
            if (!outcome->vault) {
                reloaded = applyLoadOutcome(std::move(*outcome));
            } else if (generation == saveGeneration_) {
                reloaded = applyLoadOutcome(std::move(*outcome));
            }
            // Otherwise the user changed the vault while it loaded: that
            // edit is newer than the file and its save is on the way.
            if (done) {
                done(reloaded);
            }
        });
    });
}

void AppStore::reloadIfChangedOnDisk() {
    // The store's own write is still to come, or a core operation is
    // writing: reading now could bring back an older file.
    if (hasInFlightSave_ || pendingSave_ || runningOperation_ || reloadsInFlight_ > 0) {
        return;
    }
    const auto stamp = storage().fileStamp();
    if (!stamp) {
        return;
    }
    if (!lastVaultStamp_ || *lastVaultStamp_ != *stamp) {
        reloadFromDisk();
    }
}

void AppStore::backgroundPoll() {
    reloadIfChangedOnDisk();
    pollMail();
}

} // namespace tovrin
