// Saving the vault (debounced, one serial I/O worker, numbered requests),
// flushing, reloading, and noticing writes by other processes.
#include "core/base/CoreError.hpp"
#include "core/vault/VaultRepository.hpp"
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
        setVaultReadFailure(outcome.error);
        showLoadFailure(outcome.error);
        return false;
    }
    const bool hotkeyWasEnabled = vault_.settings.globalHotkeyEnabled;
    hasLoadedVault_ = true;
    setVaultReadFailure(std::nullopt);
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

std::filesystem::path AppStore::vaultFilePath() const {
    return services_.storage->repository().vaultURL();
}

std::optional<VaultSaveNotice> AppStore::saveNotice() const {
    const L10n text = l10n();
    if (unsavedChangesReason_) {
        return VaultSaveNotice{VaultSaveNotice::Kind::unsavedChanges,
                               std::string(text.unsavedChanges()),
                               text.coreError(*unsavedChangesReason_)};
    }
    if (vaultReadFailure_) {
        return VaultSaveNotice{
            VaultSaveNotice::Kind::vaultUnreadable, std::string(text.vaultUnreadable()),
            text.coreError(*vaultReadFailure_) + "\n" + std::string(text.vaultFile()) +
                vaultFilePath().string() + "\n" + std::string(text.vaultLeftUntouched())};
    }
    if (dataFolderProblem_) {
        return VaultSaveNotice{VaultSaveNotice::Kind::dataFolderUnusable,
                               std::string(text.dataFolderNotWritable()),
                               dataFolderProblem_->description(text)};
    }
    return std::nullopt;
}

std::optional<std::string> AppStore::changeRefusal() const {
    if (!vaultReadFailure_) {
        return std::nullopt;
    }
    return std::string(l10n().changeRefusedVaultUnreadable()) +
           l10n().coreError(*vaultReadFailure_);
}

bool AppStore::refuseChange() {
    const auto refusal = changeRefusal();
    if (refusal) {
        showToast(*refusal, ToastKind::failure);
    }
    return refusal.has_value();
}

bool AppStore::changeVault(const std::function<void(VaultData&)>& edit, bool triggerAutoSync,
                           SaveOutcome done) {
    if (refuseChange()) {
        // A switch already flipped or a character already typed goes back
        // to what the vault holds.
        emit vaultChanged(vault_);
        return false;
    }
    editVault(edit);
    persist(triggerAutoSync, std::move(done));
    return true;
}

AppStore::SaveOutcome AppStore::toastWhenSaved(std::string message) {
    // The store owns the waiter, so it cannot outlive the store.
    return [this, message = std::move(message)](const std::optional<std::string>& error) {
        if (!error) {
            showToast(message, ToastKind::success);
        }
    };
}

void AppStore::setVaultReadFailure(std::optional<std::string> failure) {
    if (vaultReadFailure_ != failure) {
        vaultReadFailure_ = std::move(failure);
        emit saveStateChanged();
    }
}

void AppStore::setSaveState(std::optional<std::string> unsavedReason,
                            std::optional<DataFolderProblem> folderProblem) {
    if (unsavedChangesReason_ == unsavedReason && dataFolderProblem_ == folderProblem) {
        return;
    }
    unsavedChangesReason_ = std::move(unsavedReason);
    dataFolderProblem_ = std::move(folderProblem);
    emit saveStateChanged();
}

void AppStore::persist(bool triggerAutoSync, SaveOutcome done) {
    refreshCodes();
    if (vaultReadFailure_) {
        // The file could not be read: writing the document in memory would
        // destroy it. Say so every time, so that no "Saved" ever stands for
        // a change that cannot be kept.
        const std::string reason = *vaultReadFailure_;
        showSaveFailure(reason);
        if (done) {
            done(reason);
        }
        return;
    }
    requestWebDavAutoSync(triggerAutoSync);
    scheduleSave(false);
    if (done) {
        saveWaiters_.push_back({saveGeneration_, std::move(done)});
    }
}

void AppStore::scheduleSave(bool isRetry) {
    cancelPendingSave();
    auto save = std::make_shared<PendingSave>();
    save->generation = ++saveGeneration_;
    save->snapshot = vault_;
    save->isRetry = isRetry;
    hasInFlightSave_ = true;
    pendingSave_ = save;
    // While a core operation writes the file the save waits: the
    // operation's end merges and saves.
    if (runningOperation_) {
        return;
    }
    // A retry has no edits to gather: it goes at once, so the poll or the
    // panel's opening that asked for it finds the outcome.
    if (isRetry) {
        submitSave(save);
        return;
    }
    save->timer = services_.scheduler->after(saveDebounce, [this, save] { submitSave(save); });
}

void AppStore::retryUnsavedChanges() {
    // A save on its way carries the change anyway; a core operation saves
    // at its end.
    if (!unsavedChangesReason_ || pendingSave_ || runningOperation_ || vaultReadFailure_) {
        return;
    }
    scheduleSave(true);
}

void AppStore::cancelPendingSave() {
    if (!pendingSave_) {
        return;
    }
    pendingSave_->timer.reset();
    pendingSave_->cancelled = true;
    pendingSave_.reset();
}

AppStore::SaveFailure AppStore::saveFailure(std::exception_ptr error) {
    // Runs on the I/O worker, right after the failed write: a folder that
    // cannot be made or written is the reason to show, with its path.
    return {errorDescription(error), checkDataFolder(storage().repository().dataDirectory())};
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
            onGuiThread([this, generation = save->generation, isRetry = save->isRetry,
                         failure = saveFailure(std::current_exception())] {
                failSave(generation, failure, isRetry);
            });
        }
    });
}

void AppStore::completeSave(std::uint64_t generation, std::optional<VaultFileStamp> stamp) {
    if (generation <= flushedGeneration_) {
        return;
    }
    // Everything up to this request is on disk, through the data folder.
    setSaveState(std::nullopt, std::nullopt);
    if (generation == saveGeneration_) {
        lastVaultStamp_ = stamp;
        hasInFlightSave_ = false;
        pendingSave_.reset();
    }
    settleWaiters(generation, std::nullopt);
}

void AppStore::failSave(std::uint64_t generation, const SaveFailure& failure, bool isRetry) {
    // A flush wrote everything since and said how it went; this older
    // failure no longer stands for anything.
    if (generation <= flushedGeneration_) {
        return;
    }
    const std::string reason = failure.reason(l10n());
    if (generation == saveGeneration_) {
        hasInFlightSave_ = false;
        pendingSave_.reset();
    }
    // The change stays in memory, marked unsaved, until a save of it
    // succeeds: the next change, the poll, the panel's opening and the way
    // out all try again.
    setSaveState(reason, failure.folderProblem);
    settleWaiters(generation, reason);
    // A retry's failure is on show already, in the marker.
    if (!isRetry) {
        showSaveFailure(reason);
    }
}

void AppStore::settleWaiters(std::uint64_t generation, const std::optional<std::string>& error) {
    std::vector<SaveWaiter> settled;
    std::erase_if(saveWaiters_, [&](SaveWaiter& waiter) {
        if (waiter.generation > generation) {
            return false;
        }
        settled.push_back(std::move(waiter));
        return true;
    });
    // Taken out first: a waiter may change the vault and wait again.
    for (SaveWaiter& waiter : settled) {
        waiter.done(error);
    }
}

void AppStore::flushPendingSave() {
    if (!hasInFlightSave_ && !pendingSave_ && !unsavedChangesReason_) {
        return;
    }
    if (vaultReadFailure_) {
        return; // never over a file that could not be read
    }
    cancelPendingSave();
    std::optional<VaultFileStamp> stamp;
    std::optional<SaveFailure> failure;
    ioWorker_->postAndWait([this, &stamp, &failure, snapshot = vault_] {
        try {
            storage().save(snapshot);
        } catch (...) {
            // A flush runs on the way out or before a core operation reads
            // the file; the change stays in memory, marked unsaved.
            failure = saveFailure(std::current_exception());
        }
        stamp = storage().fileStamp();
    });
    lastVaultStamp_ = stamp;
    hasInFlightSave_ = false;
    flushedGeneration_ = saveGeneration_;
    if (failure) {
        const std::string reason = failure->reason(l10n());
        setSaveState(reason, failure->folderProblem);
        settleWaiters(saveGeneration_, reason);
    } else {
        setSaveState(std::nullopt, std::nullopt);
        settleWaiters(saveGeneration_, std::nullopt);
    }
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
            if (unsavedChangesReason_) {
                // The file lacks a change that failed to save; the document
                // in memory stays until a retry writes it.
            } else if (!outcome->vault) {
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
    // The store's own write is still to come (or failed and waits for its
    // retry), or a core operation is writing: reading now could bring back
    // an older file.
    if (hasInFlightSave_ || pendingSave_ || unsavedChangesReason_ || runningOperation_ ||
        reloadsInFlight_ > 0) {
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
    // A folder found unusable is looked at again, so that the report goes
    // once the user has mended it; a failed save looks at it itself.
    if (dataFolderProblem_ && !unsavedChangesReason_) {
        setSaveState(std::nullopt, checkDataFolder(storage().repository().dataDirectory()));
    }
    retryUnsavedChanges();
    reloadIfChangedOnDisk();
    pollMail();
}

} // namespace tovrin
