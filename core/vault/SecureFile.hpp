#pragma once

#include "core/vault/FileStamp.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// Whole-file reads and writes for files that hold secrets. Every write goes
// to a temporary file in the target's directory that is created 0600 from its
// first byte, is fsynced, and then renamed (or linked) into place, after which
// the directory is fsynced: readers in other processes see the old file or the
// new one whole, a crash leaves one of them, and at no moment can another user
// read the contents. Failures raise VaultRepositoryError.
namespace tovrin::SecureFile {

using Bytes = std::vector<std::uint8_t>;

// Whether anything (a file, a directory, a dangling link) is at `path`.
bool exists(const std::filesystem::path& path);
// The same, for a file whose absence lets the caller start afresh: only a
// path that is really not there answers false. A path that cannot be looked
// at (a folder without search permission, a loop of links) is a readFailed
// error, since a file may well be there.
bool isAbsent(const std::filesystem::path& path);

// The stamp of what is at `path` now; none when nothing is there or its
// attributes cannot be read.
std::optional<FileStamp> stampOf(const std::filesystem::path& path);

// The whole file; a missing file is a readFailed error.
Bytes read(const std::filesystem::path& path);
// The whole file, or nothing when it does not exist.
std::optional<Bytes> readIfExists(const std::filesystem::path& path);

// Replaces `path` with `bytes`, mode 0600. Returns the stamp of the file
// written, as it was before it took the name: a stamp read from `path`
// afterwards could already be another process's file.
FileStamp writeAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// The same, with `beforeReplacing` called once the temporary file is written
// and fsynced, just before it replaces `path`: when that throws, the
// temporary file is removed, `path` is left as it was, and the exception
// goes on to the caller.
FileStamp writeAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                          const std::function<void()>& beforeReplacing);

// Puts `bytes` at `path` only if nothing is there yet, mode 0600. Returns false
// when another writer got there first; the file found is left as it is.
bool writeIfAbsent(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Creates `path` and its missing parents with mode 0700 when nothing exists
// there; an existing directory keeps its mode.
void ensureDirectory(const std::filesystem::path& path);

// An exclusive advisory lock (flock) on a directory, held for the object's
// lifetime, for the rare steps that processes sharing a data directory must
// not take at the same time. Blocks until the lock is free.
class DirectoryLock {
public:
    explicit DirectoryLock(const std::filesystem::path& directory);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    int fd_;
};

} // namespace tovrin::SecureFile
