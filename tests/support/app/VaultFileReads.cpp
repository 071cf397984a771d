/*
 * Counts opens of one file through an inotify watch on its folder. The constructor sets the watch
 * up or throws, the kernel queues events from then on, and count() empties the queue into a
 * running total that later calls add to.
 */
#include "support/app/VaultFileReads.hpp"

#include <array>
#include <cstring>
#include <stdexcept>
#include <sys/inotify.h>
#include <unistd.h>

namespace tovrin::testing {

VaultFileReads::VaultFileReads(const std::filesystem::path& directory, std::string fileName)
    : descriptor_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), fileName_(std::move(fileName)) {
    if (descriptor_ < 0 || ::inotify_add_watch(descriptor_, directory.c_str(), IN_OPEN) < 0) {
        throw std::runtime_error("cannot watch " + directory.string());
    }
}

VaultFileReads::~VaultFileReads() {
    ::close(descriptor_);
}

int VaultFileReads::count() {
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t length = ::read(descriptor_, buffer.data(), buffer.size());
        // The descriptor is non-blocking, so an empty queue makes the read fail at once and ends
        // the loop.
        if (length <= 0) {
            return count_;
        }
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + offset, sizeof event);
            const char* name = buffer.data() + offset + sizeof event;
            if (event.len > 0 && fileName_ == name && (event.mask & IN_ISDIR) == 0) {
                ++count_;
            }
            // Records vary in length: a fixed header, then event.len bytes of padded name.
            offset += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
}

} // namespace tovrin::testing
