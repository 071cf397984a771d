// Saving the vault (debounced, one serial I/O worker, numbered requests),
// flushing, reloading, and noticing writes by other processes.
#include "state/VaultPersistence.hpp"

#include "core/base/CoreError.hpp"
#include "core/vault/VaultRepository.hpp"
#include "state/Scheduler.hpp"
#include "state/SerialIoWorker.hpp"
#include "state/VaultPersistenceInternals.hpp"
#include "state/VaultStorage.hpp"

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

VaultPersistence::VaultPersistence(std::shared_ptr<VaultStorage> storage,
                                   std::shared_ptr<Scheduler> scheduler, Host host)
    : storage_(std::move(storage)), scheduler_(std::move(scheduler)), host_(std::move(host)),
      ioWorker_(std::make_unique<SerialIoWorker>("vault-io")) {
    // Operations run one at a time.
    pool_.setMaxThreadCount(1);
}

VaultPersistence::~VaultPersistence() {
    // Jobs still running post their completions to the context; they must
    // finish before it goes, and their queued completions go with it.
    stopSource_.request_stop();
    pool_.waitForDone();
    ioWorker_.reset();
}

void VaultPersistence::loadAtStart() {
    // The first load waits for its answer: the lock must come from the vault
    // on disk before any window can show its contents.
    applyLoadOutcome(loadNow());
    // A data folder that cannot be made or written is said at once, before
    // the first change finds out by failing.
    if (auto problem = checkDataFolder(storage_->repository().dataDirectory())) {
        if (!vaultReadFailure_) {
            host_.showToast(problem->description(host_.text()), ToastKind::failure);
        }
        setSaveState(std::nullopt, std::move(problem));
    }
}

VaultPersistence::LoadOutcome VaultPersistence::loadNow() {
    LoadOutcome outcome;
    try {
        // The stamp is the file's before the read. Another process's file
        // put in place during the read then looks changed at the next look
        // and is read again; a stamp taken after would be that file's, kept
        // beside the contents of the one before, and its change never seen.
        const std::optional<FileStamp> stamp = storage_->fileStamp();
        outcome.vault = storage_->load();
        outcome.stamp = stamp;
    } catch (...) {
        outcome.error = errorDescription(std::current_exception());
    }
    return outcome;
}

bool VaultPersistence::applyLoadOutcome(LoadOutcome outcome) {
    if (!outcome.vault) {
        setVaultReadFailure(outcome.error);
        showLoadFailure(outcome.error);
        return false;
    }
    hasLoadedVault_ = true;
    setVaultReadFailure(std::nullopt);
    lastVaultStamp_ = outcome.stamp;
    host_.takeLoadedVault(std::move(*outcome.vault));
    return true;
}

void VaultPersistence::showLoadFailure(const std::string& error) {
    host_.showToast(host_.text().pick("读取失败：", "Load failed: ") +
                        host_.text().coreError(error),
                    ToastKind::failure);
}

void VaultPersistence::showSaveFailure(const std::string& error) {
    host_.showToast(host_.text().pick("保存失败：", "Save failed: ") +
                        host_.text().coreError(error),
                    ToastKind::failure);
}

std::filesystem::path VaultPersistence::vaultFilePath() const {
    return storage_->repository().vaultURL();
}

std::optional<VaultSaveNotice> VaultPersistence::saveNotice() const {
    const L10n text = host_.text();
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

std::optional<std::string> VaultPersistence::changeRefusal() const {
    if (!vaultReadFailure_) {
        return std::nullopt;
    }
    return std::string(host_.text().changeRefusedVaultUnreadable()) +
           host_.text().coreError(*vaultReadFailure_);
}

void VaultPersistence::setVaultReadFailure(std::optional<std::string> failure) {
    if (vaultReadFailure_ != failure) {
        vaultReadFailure_ = std::move(failure);
        host_.saveStateChanged();
    }
}

void VaultPersistence::setSaveState(std::optional<std::string> unsavedReason,
                                    std::optional<DataFolderProblem> folderProblem) {
    if (unsavedChangesReason_ == unsavedReason && dataFolderProblem_ == folderProblem) {
        return;
    }
    unsavedChangesReason_ = std::move(unsavedReason);
    dataFolderProblem_ = std::move(folderProblem);
    host_.saveStateChanged();
}

bool VaultPersistence::requestSave(SaveOutcome done) {
    if (vaultReadFailure_) {
        // The file could not be read: writing the document in memory would
        // destroy it. Say so every time, so that no "Saved" ever stands for
        // a change that cannot be kept.
        const std::string reason = *vaultReadFailure_;
        showSaveFailure(reason);
        if (done) {
            done(reason);
        }
        return false;
    }
    scheduleSave(false);
    if (done) {
        saveWaiters_.push_back({saveGeneration_, std::move(done)});
    }
    return true;
}

void VaultPersistence::scheduleSave(bool isRetry) {
    cancelPendingSave();
    auto save = std::make_shared<PendingSave>();
    save->generation = ++saveGeneration_;
    save->snapshot = host_.vault();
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
    save->timer = scheduler_->after(saveDebounce, [this, save] { submitSave(save); });
}

void VaultPersistence::retryUnsavedChanges() {
    // A save on its way carries the change anyway; a core operation saves
    // at its end.
    if (!unsavedChangesReason_ || pendingSave_ || runningOperation_ || vaultReadFailure_) {
        return;
    }
    scheduleSave(true);
}

void VaultPersistence::cancelPendingSave() {
    if (!pendingSave_) {
        return;
    }
    pendingSave_->timer.reset();
    pendingSave_->cancelled = true;
    pendingSave_.reset();
}

VaultPersistence::SaveFailure VaultPersistence::saveFailure(std::exception_ptr error) {
    // Runs on the I/O worker, right after the failed write: a folder that
    // cannot be made or written is the reason to show, with its path.
    return {errorDescription(error), checkDataFolder(storage_->repository().dataDirectory())};
}

void VaultPersistence::submitSave(std::shared_ptr<PendingSave> save) {
    save->timer.reset();
    ioWorker_->post([this, save] {
        if (save->cancelled) {
            return;
        }
        try {
            const FileStamp stamp = storage_->save(save->snapshot);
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

void VaultPersistence::completeSave(std::uint64_t generation, std::optional<FileStamp> stamp) {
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

void VaultPersistence::failSave(std::uint64_t generation, const SaveFailure& failure,
                                bool isRetry) {
    // A flush wrote everything since and said how it went; this older
    // failure no longer stands for anything.
    if (generation <= flushedGeneration_) {
        return;
    }
    const std::string reason = failure.reason(host_.text());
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

void VaultPersistence::settleWaiters(std::uint64_t generation,
                                     const std::optional<std::string>& error) {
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

void VaultPersistence::flush() {
    if (!hasInFlightSave_ && !pendingSave_ && !unsavedChangesReason_) {
        return;
    }
    if (vaultReadFailure_) {
        return; // never over a file that could not be read
    }
    cancelPendingSave();
    std::optional<FileStamp> stamp;
    std::optional<SaveFailure> failure;
    ioWorker_->postAndWait([this, &stamp, &failure, snapshot = host_.vault()] {
        try {
            stamp = storage_->save(snapshot);
        } catch (...) {
            // A flush runs on the way out or before a core operation reads
            // the file; the change stays in memory, marked unsaved.
            failure = saveFailure(std::current_exception());
            stamp = storage_->fileStamp();
        }
    });
    lastVaultStamp_ = stamp;
    hasInFlightSave_ = false;
    flushedGeneration_ = saveGeneration_;
    if (failure) {
        const std::string reason = failure->reason(host_.text());
        setSaveState(reason, failure->folderProblem);
        settleWaiters(saveGeneration_, reason);
    } else {
        setSaveState(std::nullopt, std::nullopt);
        settleWaiters(saveGeneration_, std::nullopt);
    }
}

void VaultPersistence::drainIoQueue() {
    ioWorker_->drain();
}

void VaultPersistence::reload(std::function<void(bool)> done) {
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

void VaultPersistence::reloadIfChangedOnDisk() {
    // The store's own write is still to come (or failed and waits for its
    // retry), or a core operation is writing: reading now could bring back
    // an older file.
    if (hasInFlightSave_ || pendingSave_ || unsavedChangesReason_ || runningOperation_ ||
        reloadsInFlight_ > 0) {
        return;
    }
    const auto stamp = storage_->fileStamp();
    if (!stamp) {
        return;
    }
    if (!lastVaultStamp_ || *lastVaultStamp_ != *stamp) {
        reload();
    }
}

void VaultPersistence::poll() {
    // A folder found unusable is looked at again, so that the report goes
    // once the user has mended it; a failed save looks at it itself.
    if (dataFolderProblem_ && !unsavedChangesReason_) {
        setSaveState(std::nullopt, checkDataFolder(storage_->repository().dataDirectory()));
    }
    retryUnsavedChanges();
    reloadIfChangedOnDisk();
}

} // namespace tovrin
