#pragma once

// Pieces of VaultPersistence shared by its source files; not for its users.
#include "state/VaultPersistence.hpp"

#include <QMetaObject>
#include <atomic>
#include <exception>
#include <string>

namespace tovrin {

struct VaultPersistence::LoadOutcome {
    std::optional<VaultData> vault; // none after a failure
    std::optional<FileStamp> stamp;
    std::string error;
};

// A save between its request and its completion. The flag stops a save that
// has been handed to the I/O worker but not started yet.
struct VaultPersistence::PendingSave {
    std::uint64_t generation = 0;
    VaultData snapshot;
    std::unique_ptr<ScheduledTimer> timer;
    std::atomic<bool> cancelled = false;
    // A save again of what failed before: its failure is already on show.
    bool isRetry = false;
};

// A failed write, told on the I/O worker: the error and, when the data
// folder is the cause, what is wrong with it.
struct VaultPersistence::SaveFailure {
    std::string error;
    std::optional<DataFolderProblem> folderProblem;

    // What the user is told: the folder and its reason when it is the cause.
    std::string reason(const L10n& text) const {
        return folderProblem ? folderProblem->description(text) : error;
    }
};

// A caller waiting to hear of the first save that carries its change, that
// is of any save of `generation` or later.
struct VaultPersistence::SaveWaiter {
    std::uint64_t generation = 0;
    SaveOutcome done;
};

struct VaultPersistence::VaultWritingOperation {
    VaultWriter writer;
    VaultHandingBackWork work;
    VaultWritingDone done;
    // The save generation right after the operation's flush: a higher one at
    // its end means the user changed the vault while it ran.
    std::uint64_t generationAtStart = 0;
    VaultData vaultAtStart;
};

template <class Function> void VaultPersistence::onGuiThread(Function function) {
    QMetaObject::invokeMethod(&guiContext_, std::move(function), Qt::QueuedConnection);
}

} // namespace tovrin
