#pragma once

#include "core/model/VaultData.hpp"
#include "core/text/L10n.hpp"
#include "core/vault/FileStamp.hpp"
#include "state/DataFolderProblem.hpp"
#include "state/ToastKind.hpp"
#include "state/VaultSaveNotice.hpp"
#include "state/VaultWriter.hpp"

#include <QObject>
#include <QThreadPool>
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace tovrin {

class Scheduler;
class ScheduledTimer;
class SerialIoWorker;
class VaultRepository;
class VaultStorage;

// The vault between memory and disk: the first load, debounced saves on one
// serial I/O worker (numbered, so that a caller hears of the first save that
// carries its change), flushes, retries, reloads when another process wrote
// the file, and the core operations that write the file themselves.
//
// The vault itself belongs to the store; this reads it and hands loaded
// documents back through the Host. Everything here runs on the GUI thread;
// completions that arrive after it is gone are dropped with it.
class VaultPersistence final {
public:
    static constexpr std::chrono::milliseconds saveDebounce{80};

    // What the store lends: its vault, the taking of a loaded document (the
    // store publishes it and settles what depends on it), its language, its
    // toasts, and the news that the save state changed.
    struct Host {
        std::function<const VaultData&()> vault;
        std::function<void(VaultData)> takeLoadedVault;
        std::function<L10n()> text;
        std::function<void(std::string, ToastKind)> showToast;
        std::function<void()> saveStateChanged;
    };

    // What became of the save that carries a change: none once the change is
    // on disk, else the reason it is not. Runs on the GUI thread, once; never
    // when persistence goes first.
    using SaveOutcome = std::function<void(const std::optional<std::string>& error)>;
    using VaultWritingWork = std::function<void(VaultRepository&, std::stop_token)>;
    using VaultHandingBackWork = std::function<std::optional<VaultData>(
        VaultRepository&, std::optional<VaultData> fileContents, std::stop_token)>;
    using VaultWritingDone = std::function<void(std::exception_ptr error, bool reloaded)>;

    VaultPersistence(std::shared_ptr<VaultStorage> storage, std::shared_ptr<Scheduler> scheduler,
                     Host host);
    ~VaultPersistence();
    VaultPersistence(const VaultPersistence&) = delete;
    VaultPersistence& operator=(const VaultPersistence&) = delete;

    // Loads the vault now, on the calling thread, and says at once when the
    // data folder cannot take it.
    void loadAtStart();

    // Schedules a save of the vault as it is now, 0.08 s after the last
    // request; `done` hears of the first save that carries this change.
    // While the vault file cannot be read nothing is written over it: the
    // failure shows, `done` hears it at once and the answer is false.
    bool requestSave(SaveOutcome done = {});
    // Why no change is taken now: while the vault file cannot be read, a
    // change could never be saved. None otherwise.
    std::optional<std::string> changeRefusal() const;
    // Writes the vault now when a save is pending or running, or a change is
    // not on disk yet; blocks until written. A failure leaves the change in
    // memory and unsaved.
    void flush();
    // Replaces the vault with the document on disk. `done` hears whether it
    // did: false after a failed load (whose toast shows) and when an edit
    // made meanwhile, or one that is not on disk yet, kept the document in
    // memory.
    void reload(std::function<void(bool reloaded)> done = {});
    // Reloads when another process replaced the vault file, unless a save
    // of its own is still to come.
    void reloadIfChangedOnDisk();
    // Saves again a change whose save failed, unless a save is on its way.
    void retryUnsavedChanges();
    // The persistence part of the 30 s poll: looks at an unusable data
    // folder again, retries, and reloads a file another process wrote.
    void poll();
    // Blocks until the I/O worker has finished everything submitted so far.
    void drainIoQueue();

    // Runs `work` off the GUI thread with the repository, one such operation
    // at a time: before it the pending save is flushed; while it runs saves
    // wait; after it the vault is reloaded, or, when the user changed the
    // vault meanwhile, merged with the file by `writer`'s rule and saved.
    // `done` then runs on the GUI thread with what `work` threw (or null)
    // and whether the vault in memory now holds the file's state. `work`
    // must not touch the store.
    void runVaultWritingOperation(VaultWriter writer, VaultWritingWork work,
                                  VaultWritingDone done = {});
    // The same for an operation that hands back the document it wrote: it is
    // given what the vault file holds when that is known (the file is still
    // the one last written or read here), and its answer is taken in place
    // of reading the file again. An answer of none, or a throw, and the file
    // is read as above.
    void runVaultWritingOperation(VaultWriter writer, VaultHandingBackWork work,
                                  VaultWritingDone done = {});
    bool isRunningVaultWritingOperation() const { return runningOperation_ != nullptr; }

    // Why the last load failed; none once one succeeded.
    const std::optional<std::string>& vaultReadFailure() const { return vaultReadFailure_; }
    // Why the vault in memory holds changes that are not on disk (the last
    // save failed); none while everything is saved or on its way.
    const std::optional<std::string>& unsavedChangesReason() const { return unsavedChangesReason_; }
    // What keeps the data folder from holding the vault, as last found.
    const std::optional<DataFolderProblem>& dataFolderProblem() const { return dataFolderProblem_; }
    std::filesystem::path vaultFilePath() const;
    // The one thing the windows' marker says, most pressing first: a change
    // not on disk, a vault that could not be read, a data folder that cannot
    // take the vault. None while all is well.
    std::optional<VaultSaveNotice> saveNotice() const;

    std::uint64_t saveGeneration() const { return saveGeneration_; }
    bool hasInFlightSave() const { return hasInFlightSave_; }
    bool hasPendingSave() const { return pendingSave_ != nullptr; }
    // Whether a load has succeeded since start-up.
    bool hasLoadedVault() const { return hasLoadedVault_; }
    const std::optional<FileStamp>& lastVaultStamp() const { return lastVaultStamp_; }

private:
    struct LoadOutcome;
    struct PendingSave;
    struct SaveFailure;
    struct SaveWaiter;
    struct VaultWritingOperation;

    LoadOutcome loadNow();
    bool applyLoadOutcome(LoadOutcome outcome);
    void scheduleSave(bool isRetry);
    void submitSave(std::shared_ptr<PendingSave> save);
    SaveFailure saveFailure(std::exception_ptr error);
    void completeSave(std::uint64_t generation, std::optional<FileStamp> stamp);
    void failSave(std::uint64_t generation, const SaveFailure& failure, bool isRetry);
    void settleWaiters(std::uint64_t generation, const std::optional<std::string>& error);
    void setSaveState(std::optional<std::string> unsavedReason,
                      std::optional<DataFolderProblem> folderProblem);
    void setVaultReadFailure(std::optional<std::string> failure);
    void cancelPendingSave();
    void showLoadFailure(const std::string& error);
    void showSaveFailure(const std::string& error);
    void startNextVaultWritingOperation();
    void finishVaultWritingOperation(std::exception_ptr error,
                                     std::shared_ptr<LoadOutcome> written);
    template <class Function> void onGuiThread(Function function);

    std::shared_ptr<VaultStorage> storage_;
    std::shared_ptr<Scheduler> scheduler_;
    Host host_;

    std::shared_ptr<PendingSave> pendingSave_;
    std::uint64_t saveGeneration_ = 0;
    // A flush settles every generation up to this one: their completions,
    // still queued, must not bring back an older file stamp.
    std::uint64_t flushedGeneration_ = 0;
    bool hasInFlightSave_ = false;
    bool hasLoadedVault_ = false;
    std::optional<std::string> vaultReadFailure_;
    std::optional<std::string> unsavedChangesReason_;
    std::optional<DataFolderProblem> dataFolderProblem_;
    std::vector<SaveWaiter> saveWaiters_;
    std::optional<FileStamp> lastVaultStamp_;
    int reloadsInFlight_ = 0;

    std::deque<std::unique_ptr<VaultWritingOperation>> queuedOperations_;
    std::unique_ptr<VaultWritingOperation> runningOperation_;

    // Declared last: destroyed first, so no job outlives what it uses. The
    // context receives the completions; the workers are stopped before it
    // goes.
    QObject guiContext_;
    std::stop_source stopSource_;
    QThreadPool pool_;
    std::unique_ptr<SerialIoWorker> ioWorker_;
};

// The text a user sees for a failure: the core's own description, else
// nothing (library messages may quote secret bytes).
std::string errorDescription(std::exception_ptr error);

} // namespace tovrin
