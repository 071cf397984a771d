// Core operations that write the vault file (mail sync, re-extraction,
// WebDAV sync), run one at a time, and how their result meets the edits the
// user made while they ran.
#include "core/base/CoreError.hpp"
#include "state/AppStore.hpp"
#include "state/AppStoreInternals.hpp"
#include "state/SerialIoWorker.hpp"
#include "state/VaultWriteMerge.hpp"

namespace tovrin {

void AppStore::runVaultWritingOperation(VaultWriter writer, VaultWritingWork work,
                                        VaultWritingDone done) {
    auto operation = std::make_unique<VaultWritingOperation>();
    operation->writer = writer;
    operation->work = std::move(work);
    operation->done = std::move(done);
    queuedOperations_.push_back(std::move(operation));
    if (!runningOperation_) {
        startNextVaultWritingOperation();
    }
}

void AppStore::startNextVaultWritingOperation() {
    if (queuedOperations_.empty()) {
        return;
    }
    runningOperation_ = std::move(queuedOperations_.front());
    queuedOperations_.pop_front();
    // The operation reads the file: it must find every change made so far.
    flushPendingSave();
    if (unsavedChangesReason_) {
        // The file lacks a change that is only in memory: the operation
        // would work on an older vault, and the reload after it would drop
        // that change.
        auto refused = std::move(runningOperation_);
        if (refused->done) {
            refused->done(std::make_exception_ptr(GenericError(
                              "Tovrin", 0,
                              l10n().pick("保存失败：", "Save failed: ") + *unsavedChangesReason_)),
                          false);
        }
        startNextVaultWritingOperation();
        return;
    }
    runningOperation_->generationAtStart = saveGeneration_;
    runningOperation_->vaultAtStart = vault_;

    auto work = runningOperation_->work;
    pool_.start([this, work = std::move(work), stop = stopSource_.get_token()] {
        std::exception_ptr error;
        try {
            work(storage().repository(), stop);
        } catch (...) {
            error = std::current_exception();
        }
        onGuiThread([this, error] { finishVaultWritingOperation(error); });
    });
}

void AppStore::finishVaultWritingOperation(std::exception_ptr error) {
    // The load queues behind everything on the I/O worker, so it reads the
    // file after the last write that was submitted.
    ioWorker_->post([this, error] {
        auto outcome = std::make_shared<LoadOutcome>(loadNow());
        onGuiThread([this, error, outcome] {
            auto operation = std::move(runningOperation_);
            bool reloaded = false;
            const bool editedMeanwhile = saveGeneration_ != operation->generationAtStart;
            if (!outcome->vault) {
                applyLoadOutcome(std::move(*outcome));
                // The saves held back while the operation ran still write the
                // user's changes.
                if (editedMeanwhile) {
                    persist(false);
                }
            } else if (!editedMeanwhile) {
                reloaded = applyLoadOutcome(std::move(*outcome));
            } else {
                // Both sides changed: keep what the operation wrote and what
                // the user did, and write the union.
                auto merged = VaultWriteMerge::merge(operation->writer, operation->vaultAtStart,
                                                     vault_, *outcome->vault);
                outcome->vault = std::move(merged);
                reloaded = applyLoadOutcome(std::move(*outcome));
                persist(false);
            }
            if (operation->done) {
                operation->done(error, reloaded);
            }
            startNextVaultWritingOperation();
        });
    });
}

} // namespace tovrin
