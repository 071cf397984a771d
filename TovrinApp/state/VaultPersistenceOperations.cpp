// Core operations that write the vault file (mail sync, re-extraction,
// WebDAV sync), run one at a time, and how their result meets the edits the
// user made while they ran.
#include "core/base/CoreError.hpp"
#include "core/vault/VaultRepository.hpp"
#include "state/SerialIoWorker.hpp"
#include "state/VaultPersistence.hpp"
#include "state/VaultPersistenceInternals.hpp"
#include "state/VaultStorage.hpp"
#include "state/VaultWriteMerge.hpp"

namespace tovrin {

void VaultPersistence::runVaultWritingOperation(VaultWriter writer, VaultWritingWork work,
                                                VaultWritingDone done) {
    runVaultWritingOperation(
        writer,
        [work = std::move(work)](VaultRepository& repository, std::optional<VaultData>,
                                 std::stop_token stop) -> std::optional<VaultData> {
            work(repository, std::move(stop));
            return std::nullopt;
        },
        std::move(done));
}

void VaultPersistence::runVaultWritingOperation(VaultWriter writer, VaultHandingBackWork work,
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

void VaultPersistence::startNextVaultWritingOperation() {
    if (queuedOperations_.empty()) {
        return;
    }
    runningOperation_ = std::move(queuedOperations_.front());
    queuedOperations_.pop_front();
    // The operation reads the file: it must find every change made so far.
    flush();
    if (unsavedChangesReason_) {
        // The file lacks a change that is only in memory: the operation
        // would work on an older vault, and the reload after it would drop
        // that change.
        auto refused = std::move(runningOperation_);
        if (refused->done) {
            refused->done(
                std::make_exception_ptr(GenericError(
                    "Tovrin", 0,
                    host_.text().pick("保存失败：", "Save failed: ") + *unsavedChangesReason_)),
                false);
        }
        startNextVaultWritingOperation();
        return;
    }
    runningOperation_->generationAtStart = saveGeneration_;
    runningOperation_->vaultAtStart = host_.vault();
    // Everything is on disk now: unless another process replaced the file
    // since the store last wrote or read it, the file holds the vault in
    // memory and the operation need not read it to start.
    std::optional<VaultData> fileContents;
    const auto stamp = storage_->fileStamp();
    if (stamp && lastVaultStamp_ && *stamp == *lastVaultStamp_ && !vaultReadFailure_) {
        fileContents = host_.vault();
    }

    auto work = runningOperation_->work;
    pool_.start([this, work = std::move(work), fileContents = std::move(fileContents),
                 stop = stopSource_.get_token()]() mutable {
        std::exception_ptr error;
        std::shared_ptr<LoadOutcome> written;
        VaultRepository& repository = storage_->repository();
        try {
            const std::optional<FileStamp> writtenBefore = repository.lastWrittenStamp();
            if (auto vault = work(repository, std::move(fileContents), stop)) {
                written = std::make_shared<LoadOutcome>();
                written->vault = std::move(vault);
                // What the operation handed back is its last write, whose
                // stamp was taken before the file took its name; one read
                // from the file now could already be another process's.
                const std::optional<FileStamp> writtenAfter = repository.lastWrittenStamp();
                written->stamp =
                    writtenAfter != writtenBefore ? writtenAfter : storage_->fileStamp();
            }
        } catch (...) {
            error = std::current_exception();
        }
        onGuiThread([this, error, written] { finishVaultWritingOperation(error, written); });
    });
}

void VaultPersistence::finishVaultWritingOperation(std::exception_ptr error,
                                                   std::shared_ptr<LoadOutcome> written) {
    // The load queues behind everything on the I/O worker, so it reads the
    // file after the last write that was submitted. What the operation wrote
    // is the file already and needs no reading.
    ioWorker_->post([this, error, written] {
        auto outcome = written ? written : std::make_shared<LoadOutcome>(loadNow());
        onGuiThread([this, error, outcome] {
            auto operation = std::move(runningOperation_);
            bool reloaded = false;
            const bool editedMeanwhile = saveGeneration_ != operation->generationAtStart;
            if (!outcome->vault) {
                applyLoadOutcome(std::move(*outcome));
                // The saves held back while the operation ran still write the
                // user's changes.
                if (editedMeanwhile) {
                    requestSave();
                }
            } else if (!editedMeanwhile) {
                reloaded = applyLoadOutcome(std::move(*outcome));
            } else {
                // Both sides changed: keep what the operation wrote and what
                // the user did, and write the union.
                auto merged = VaultWriteMerge::merge(operation->writer, operation->vaultAtStart,
                                                     host_.vault(), *outcome->vault);
                outcome->vault = std::move(merged);
                reloaded = applyLoadOutcome(std::move(*outcome));
                requestSave();
            }
            if (operation->done) {
                operation->done(error, reloaded);
            }
            startNextVaultWritingOperation();
        });
    });
}

} // namespace tovrin
