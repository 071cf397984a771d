#pragma once

#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <system_error>

namespace tovrin::bench {

// A new folder of this process's own under /tmp for one benchmark's files,
// removed with everything in it when the benchmark ends.
class ScratchDirectory {
public:
    ScratchDirectory() {
        char pattern[] = "/tmp/tovrin-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("cannot make a folder under /tmp");
        }
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace tovrin::bench
