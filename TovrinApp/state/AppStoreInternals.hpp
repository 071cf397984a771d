#pragma once

// Pieces of AppStore shared by its source files; not for its users.
#include "state/AppStore.hpp"

#include <QMetaObject>
#include <atomic>
#include <exception>
#include <string>

namespace tovrin {

struct AppStore::LoadOutcome {
    std::optional<VaultData> vault; // none after a failure
    std::optional<VaultFileStamp> stamp;
    std::string error;
};

// A save between its request and its completion. The flag stops a save that
// has been handed to the I/O worker but not started yet.
struct AppStore::PendingSave {
    std::uint64_t generation = 0;
    VaultData snapshot;
    std::unique_ptr<ScheduledTimer> timer;
    std::atomic<bool> cancelled = false;
};

struct AppStore::VaultWritingOperation {
    VaultWriter writer;
    VaultWritingWork work;
    VaultWritingDone done;
    // The save generation right after the operation's flush: a higher one at
    // its end means the user changed the vault while it ran.
    std::uint64_t generationAtStart = 0;
    VaultData vaultAtStart;
};

template <class Function> void AppStore::onGuiThread(Function function) {
    QMetaObject::invokeMethod(this, std::move(function), Qt::QueuedConnection);
}

// The text a user sees for a failure: the core's own description, else the
// exception's message.
std::string errorDescription(std::exception_ptr error);

} // namespace tovrin
