#include "core/base/Wipe.hpp"

#include <algorithm>
#include <openssl/crypto.h>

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

void wipe(std::string& text) noexcept {
    // Within the capacity: no allocation, so nothing here can throw.
    text.resize(text.capacity());
    OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

void wipe(std::vector<std::uint8_t>& bytes) noexcept {
    bytes.resize(bytes.capacity());
    OPENSSL_cleanse(bytes.data(), bytes.size());
    bytes.clear();
}

void reserveWiping(std::string& text, std::size_t extra) {
    growWiping(text, extra);
}

void reserveWiping(std::vector<std::uint8_t>& bytes, std::size_t extra) {
    growWiping(bytes, extra);
}

} // namespace tovrin
