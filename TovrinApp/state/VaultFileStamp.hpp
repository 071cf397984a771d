#pragma once

#include "core/base/Date.hpp"

#include <cstdint>

namespace tovrin {

// What the store remembers of the vault file to notice a write by another
// process. The modification time alone can miss a replace within the file
// system's time resolution; an atomic replace always brings a new inode.
struct VaultFileStamp {
    Date modifiedAt;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;

    bool operator==(const VaultFileStamp&) const = default;
};

} // namespace tovrin
