/*
 * Wraps a real VaultRepository so that a test can make loads and saves fail, hold a save, or slip
 * in another writer at an exact moment. The scripted settings are guarded by the mutex, while file
 * access and the one-time actions run outside it. The "other process" methods go round the
 * counters, failures and gate.
 */
#include "support/app/ScriptedVaultStorage.hpp"

#include "core/base/CoreError.hpp"
#include "core/vault/SecureFile.hpp"

#include <fstream>
#include <unistd.h>
#include <utility>

namespace tovrin::testing {
namespace {

std::filesystem::path makeTemporaryDirectory() {
    // An array rather than a pointer to a literal, because mkdtemp replaces the X characters in
    // place.
    char pattern[] = "/tmp/tovrin-store-XXXXXX";
    return ::mkdtemp(pattern);
}

} // namespace

ScriptedVaultStorage::ScriptedVaultStorage()
    : directory_(makeTemporaryDirectory()), repository_(directory_) {}

// The repository is built from the member, not the parameter, which has been moved from by then;
// this relies on directory_ being declared before repository_.
ScriptedVaultStorage::ScriptedVaultStorage(std::filesystem::path directory)
    : directory_(std::move(directory)), ownsDirectory_(false), repository_(directory_) {}

ScriptedVaultStorage::~ScriptedVaultStorage() {
    if (ownsDirectory_) {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(directory_, ignored);
    }
}

VaultData ScriptedVaultStorage::load() {
    ++loads_;
    std::function<void()> afterRead;
    {
        std::lock_guard lock(mutex_);
        if (loadFailure_) {
            throw GenericError("Test", 1, *loadFailure_);
        }
        // Taking the action out makes it run once. A scripted failure throws before this point, so
        // the action stays queued for the next load that gets through.
        afterRead = std::exchange(afterNextRead_, nullptr);
    }
    VaultData document = repository_.load();
    if (afterRead) {
        // The document is already read, so a file the action writes does not change what this load
        // returns.
        afterRead();
    }
    return document;
}

FileStamp ScriptedVaultStorage::save(const VaultData& document) {
    // A held save is not yet counted, and a failure set while it waits still applies to it.
    saveGate_.pass();
    ++saves_;
    std::function<void()> afterSave;
    {
        std::lock_guard lock(mutex_);
        if (saveFailure_) {
            throw GenericError("Test", 2, *saveFailure_);
        }
        lastSaved_ = document;
        afterSave = std::exchange(afterNextSave_, nullptr);
    }
    // The stamp is taken before the action runs, so it describes this save even if the action
    // replaces the file.
    const FileStamp stamp = repository_.save(document);
    if (afterSave) {
        afterSave();
    }
    return stamp;
}

std::optional<FileStamp> ScriptedVaultStorage::fileStamp() const {
    return SecureFile::stampOf(repository_.vaultURL());
}

void ScriptedVaultStorage::setLoadFailure(std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    loadFailure_ = std::move(text);
}

void ScriptedVaultStorage::afterNextRead(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    afterNextRead_ = std::move(action);
}

void ScriptedVaultStorage::afterNextSave(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    afterNextSave_ = std::move(action);
}

void ScriptedVaultStorage::setSaveFailure(std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    saveFailure_ = std::move(text);
}

std::optional<VaultData> ScriptedVaultStorage::lastSaved() const {
    std::lock_guard lock(mutex_);
    return lastSaved_;
}

void ScriptedVaultStorage::writeAsOtherProcess(const VaultData& document) {
    VaultRepository(directory_).save(document);
}

void ScriptedVaultStorage::writeRawVaultFile(std::string_view bytes) {
    // A folder given by the test may not exist yet.
    std::filesystem::create_directories(directory_);
    std::ofstream(repository_.vaultURL(), std::ios::binary | std::ios::trunc) << bytes;
}

VaultData ScriptedVaultStorage::readAsOtherProcess() const {
    return VaultRepository(directory_).load();
}

} // namespace tovrin::testing
