#include "core/vault/SecureFile.hpp"

#include "core/base/SecureRandom.hpp"
#include "core/base/Wipe.hpp"
#include "core/vault/VaultRepositoryError.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tovrin::SecureFile {
namespace {

namespace fs = std::filesystem;
using Code = VaultRepositoryError::Code;

constexpr std::size_t readChunk = 64 * 1024;

[[noreturn]] void fail(Code code, const fs::path& path, int error) {
    throw VaultRepositoryError(code, path.string() + "（" +
                                         std::error_code(error, std::system_category()).message() +
                                         "）");
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now so that a failing close (delayed write errors) is seen.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

fs::path directoryOf(const fs::path& path) {
    const fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// Makes the rename or link durable. Some file systems refuse fsync on a
// directory; the new file is already in place then, so that is not a failure.
void syncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Removes a file on destruction unless released; a member of TemporaryFile so
// that it also runs when the constructor throws half way.
class RemovedUnlessReleased {
public:
    RemovedUnlessReleased() = default;
    RemovedUnlessReleased(const RemovedUnlessReleased&) = delete;
    RemovedUnlessReleased& operator=(const RemovedUnlessReleased&) = delete;
    ~RemovedUnlessReleased() {
        if (armed_) {
            ::unlink(path_.c_str());
        }
    }
    void arm(fs::path path) {
        path_ = std::move(path);
        armed_ = true;
    }
    void release() { armed_ = false; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    bool armed_ = false;
};

FileStamp stampOf(const struct stat& status) {
    const auto modified = std::chrono::seconds(status.st_mtim.tv_sec) +
                          std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    return {Date(std::chrono::duration_cast<Date::duration>(modified)),
            static_cast<std::uint64_t>(status.st_ino), static_cast<std::uint64_t>(status.st_size)};
}

std::string randomSuffix() {
    static constexpr char digits[] = "0123456789abcdef";
    std::string suffix;
    for (std::uint8_t byte : secureRandomBytes(8)) {
        suffix += digits[byte >> 4];
        suffix += digits[byte & 0x0f];
    }
    return suffix;
}

// A temporary file beside `target`, written whole and fsynced; removed again
// unless `release` is called.
class TemporaryFile {
public:
    TemporaryFile(const fs::path& target, std::span<const std::uint8_t> bytes) {
        // A hidden name beside the target, so that rename stays on one file
        // system; built by appending (gcc 12 at -O3 misreads "." + string).
        std::string name(1, '.');
        name.append(target.filename().string()).append(".tmp-").append(randomSuffix());
        const fs::path path = directoryOf(target) / name;
        FileDescriptor fd(
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (fd.get() < 0) {
            fail(Code::writeFailed, target, errno);
        }
        file_.arm(path);
        // The umask can only take bits away; this also restores 0600 where an
        // unusual umask removed the owner's bits. A failure here leaves a mode
        // that is at most 0600, so it is not an error.
        ::fchmod(fd.get(), 0600);
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t result =
                ::write(fd.get(), bytes.data() + written, bytes.size() - written);
            if (result < 0) {
                if (errno == EINTR) {
                    continue;
                }
                fail(Code::writeFailed, target, errno);
            }
            written += static_cast<std::size_t>(result);
        }
        struct stat status {};
        if (::fsync(fd.get()) != 0 || ::fstat(fd.get(), &status) != 0 || fd.close() != 0) {
            fail(Code::writeFailed, target, errno);
        }
        stamp_ = stampOf(status);
    }

    const fs::path& path() const { return file_.path(); }
    // The file as written; a rename keeps its inode, size and times.
    const FileStamp& stamp() const { return stamp_; }
    void release() { file_.release(); }

private:
    RemovedUnlessReleased file_;
    FileStamp stamp_;
};

} // namespace

bool exists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool isAbsent(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        return false;
    }
    if (errno == ENOENT || errno == ENOTDIR) {
        return true;
    }
    fail(Code::readFailed, path, errno);
}

std::optional<Bytes> readIfExists(const fs::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        fail(Code::readFailed, path, errno);
    }
    // Read straight into the result, which grows by wiping what it leaves:
    // key files and backups are secrets, and no copy of them may stay behind
    // in a stack buffer or in freed memory.
    Wiped<Bytes> contents;
    struct stat info {};
    if (::fstat(fd.get(), &info) == 0 && info.st_size > 0) {
        // One byte more, so that the read that finds the end needs no growth.
        contents.value.reserve(static_cast<std::size_t>(info.st_size) + 1);
    }
    for (;;) {
        Bytes& bytes = contents.value;
        if (bytes.size() == bytes.capacity()) {
            reserveWiping(bytes, readChunk);
        }
        const std::size_t filled = bytes.size();
        bytes.resize(bytes.capacity());
        const ssize_t result = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        const int error = errno;
        bytes.resize(filled + static_cast<std::size_t>(std::max<ssize_t>(result, 0)));
        if (result < 0) {
            if (error == EINTR) {
                continue;
            }
            fail(Code::readFailed, path, error);
        }
        if (result == 0) {
            return std::move(bytes);
        }
    }
}

Bytes read(const fs::path& path) {
    std::optional<Bytes> contents = readIfExists(path);
    if (!contents) {
        fail(Code::readFailed, path, ENOENT);
    }
    return std::move(*contents);
}

std::optional<FileStamp> stampOf(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return stampOf(status);
}

FileStamp writeAtomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
    return writeAtomically(path, bytes, [] {});
}

FileStamp writeAtomically(const fs::path& path, std::span<const std::uint8_t> bytes,
                          const std::function<void()>& beforeReplacing) {
    TemporaryFile temporary(path, bytes);
    beforeReplacing();
    if (::rename(temporary.path().c_str(), path.c_str()) != 0) {
        fail(Code::writeFailed, path, errno);
    }
    temporary.release();
    syncDirectory(directoryOf(path));
    return temporary.stamp();
}

bool writeIfAbsent(const fs::path& path, std::span<const std::uint8_t> bytes) {
    TemporaryFile temporary(path, bytes);
    // link() never replaces an existing name; where the file system has no
    // hard links, renameat2 with RENAME_NOREPLACE gives the same guarantee.
    int result = ::link(temporary.path().c_str(), path.c_str());
    if (result != 0 && (errno == EPERM || errno == ENOTSUP || errno == ENOSYS)) {
        result = ::renameat2(AT_FDCWD, temporary.path().c_str(), AT_FDCWD, path.c_str(),
                             RENAME_NOREPLACE);
        if (result == 0) {
            temporary.release();
        }
    }
    if (result != 0) {
        if (errno == EEXIST) {
            return false;
        }
        fail(Code::writeFailed, path, errno);
    }
    syncDirectory(directoryOf(path));
    return true;
}

void ensureDirectory(const fs::path& path) {
    if (SecureFile::exists(path)) {
        return;
    }
    fs::path partial;
    for (const fs::path& component : path) {
        partial /= component;
        if (SecureFile::exists(partial)) {
            continue;
        }
        if (::mkdir(partial.c_str(), 0700) == 0) {
            // Exactly 0700, whatever the umask left.
            ::chmod(partial.c_str(), 0700);
        } else if (errno != EEXIST) {
            fail(Code::directoryCreationFailed, path, errno);
        }
    }
}

DirectoryLock::DirectoryLock(const fs::path& directory)
    : fd_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) {
        fail(Code::readFailed, directory, errno);
    }
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int error = errno;
            ::close(fd_);
            fail(Code::readFailed, directory, error);
        }
    }
}

DirectoryLock::~DirectoryLock() {
    ::close(fd_);
}

} // namespace tovrin::SecureFile
