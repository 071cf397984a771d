#include "core/base/Wipe.hpp"

#include <algorithm>
#include <string.h>

namespace tovrin {
namespace {

// Growth by doubling, as the standard containers grow, so that appending
// stays linear overall.
template <class Buffer> void growWiping(Buffer& buffer, std::size_t extra) {
    const std::size_t needed = buffer.size() + extra;
    if (needed <= buffer.capacity()) {
        return;
    }
    Buffer grown;
    grown.reserve(std::max(needed, 2 * buffer.capacity()));
    grown.assign(buffer.begin(), buffer.end());
    wipe(buffer);
    buffer.swap(grown);
}

} // namespace

void wipeBytes(void* data, std::size_t size) noexcept {
    // An empty buffer may have no storage at all.
    if (size != 0) {
        ::explicit_bzero(data, size);
    }
}

void wipe(std::string& text) noexcept {
    // Within the capacity: no allocation, so nothing here can throw.
    text.resize(text.capacity());
    wipeBytes(text.data(), text.size());
    text.clear();
}

void wipe(std::vector<std::uint8_t>& bytes) noexcept {
    bytes.resize(bytes.capacity());
    wipeBytes(bytes.data(), bytes.size());
    bytes.clear();
}

void reserveWiping(std::string& text, std::size_t extra) {
    growWiping(text, extra);
}

void reserveWiping(std::vector<std::uint8_t>& bytes, std::size_t extra) {
    growWiping(bytes, extra);
}

} // namespace tovrin
