#pragma once

#include "core/base/Date.hpp"

#include <cstdint>

namespace tovrin {

// What tells one version of a file from another, to notice a write by
// another process. The modification time alone can miss a replace within the
// file system's time resolution; an atomic replace always brings a new inode.
struct FileStamp {
    Date modifiedAt;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;

    bool operator==(const FileStamp&) const = default;
};

} // namespace tovrin
