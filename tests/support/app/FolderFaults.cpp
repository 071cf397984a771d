/*
 * Brings about real file system failures: a folder that refuses new entries and a disk that runs
 * full. Each constructor creates its folder, tries what the process's rights allow, and records
 * either the means it used or, in `unavailable_`, why there was none. Cleaning up follows that
 * record, so a fault that never took hold leaves nothing to undo.
 */
#include "support/app/FolderFaults.hpp"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tovrin::testing {

namespace {

std::string systemText(int error) {
    return std::error_code(error, std::system_category()).message();
}

bool setImmutable(const std::filesystem::path& folder, bool immutable) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // The current flags are read first so that only the immutable bit changes and the others
    // survive.
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

const std::filesystem::path fillerName = "filler";

} // namespace

ReadOnlyFolder::ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    if (::geteuid() != 0) {
        std::filesystem::permissions(folder_, std::filesystem::perms(0555));
        means_ = Means::mode;
        // The text depends on the means, as each refuses a write with its own error: EACCES for
        // mode bits, EROFS for a read-only mount, EPERM for the immutable flag.
        reason_ = systemText(EACCES);
        return;
    }
    if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0) {
        // A second call is needed because Linux ignores MS_RDONLY while creating a bind mount. If
        // it fails, the plain bind is detached again.
        if (::mount(nullptr, folder_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) ==
            0) {
            means_ = Means::bindMount;
            reason_ = systemText(EROFS);
            return;
        }
        ::umount2(folder_.c_str(), MNT_DETACH);
    }
    // Kept before setImmutable makes system calls that may set errno anew.
    const int mountError = errno;
    if (setImmutable(folder_, true)) {
        means_ = Means::immutable;
        reason_ = systemText(EPERM);
        return;
    }
    unavailable_ = "root passes a folder's mode bits, and neither a read-only bind mount (" +
                   systemText(mountError) + ") nor chattr +i (" + systemText(errno) +
                   ") is possible here";
}

ReadOnlyFolder::~ReadOnlyFolder() {
    restore();
}

void ReadOnlyFolder::restore() {
    switch (means_) {
    case Means::none:
        break;
    case Means::mode:
        std::filesystem::permissions(folder_, std::filesystem::perms(0700));
        break;
    case Means::bindMount:
        ::umount2(folder_.c_str(), MNT_DETACH);
        break;
    case Means::immutable:
        setImmutable(folder_, false);
        break;
    }
    // Makes a second call do nothing, such as the destructor's after an explicit restore.
    means_ = Means::none;
}

SmallDisk::SmallDisk(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    if (::geteuid() != 0) {
        unavailable_ = "mounting a small tmpfs needs root";
        return;
    }
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") !=
        0) {
        unavailable_ = "mounting a small tmpfs is not permitted here (" + systemText(errno) + ")";
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    if (mounted_) {
        ::umount2(folder_.c_str(), MNT_DETACH);
    }
}

// Needs a successful mount, or it would fill the disk beneath the folder. A failed or short write
// moves on to half the size, 4096, 2048 and so on down to 1. Appending lets a later call use up
// space freed since.
void SmallDisk::fill() {
    const std::filesystem::path filler = folder_ / fillerName;
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    const std::vector<char> block(4096, 'x');
    // Whole blocks, then single bytes, until the file system has no more.
    for (std::size_t size = block.size(); size > 0; size /= 2) {
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    ::close(fd);
}

// Removes the filler alone, so files the test wrote stay; a missing filler is no error.
void SmallDisk::makeRoom() {
    std::error_code ignored;
    std::filesystem::remove(folder_ / fillerName, ignored);
}

} // namespace tovrin::testing
