#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Buffers that held a secret (decrypted vault bytes, its JSON text, a key, an
// exported file) are overwritten before the allocator gets them back: freed
// memory is handed out again, and ends up in core files and swap, with
// whatever it held. The overwrite goes through explicit_bzero, which the
// optimiser may not drop as a dead store and which writes as fast as memset
// (a vault's text is wiped on every open and save).
namespace tovrin {

// Overwrites `size` bytes at `data` with zeros.
void wipeBytes(void* data, std::size_t size) noexcept;

// Overwrites every byte the buffer owns, also past its size where earlier,
// longer contents may linger, and leaves it empty (its storage stays).
void wipe(std::string& text) noexcept;
void wipe(std::vector<std::uint8_t>& bytes) noexcept;
template <class Buffer> void wipe(std::optional<Buffer>& buffer) noexcept {
    if (buffer) {
        wipe(*buffer);
    }
}
// Each of the texts; the list itself holds no secret bytes.
template <class Buffer> void wipe(std::vector<Buffer>& buffers) noexcept {
    for (Buffer& buffer : buffers) {
        wipe(buffer);
    }
}

// Makes room for `extra` more bytes. When the buffer has to move, the old one
// is wiped before it is freed, so that growing leaves no copy behind.
void reserveWiping(std::string& text, std::size_t extra);
void reserveWiping(std::vector<std::uint8_t>& bytes, std::size_t extra);

inline void appendWiping(std::string& text, std::string_view more) {
    if (more.size() > text.capacity() - text.size()) {
        reserveWiping(text, more.size());
    }
    text.append(more);
}

// A buffer holding a secret, wiped when it goes out of scope on every path.
template <class Buffer> struct Wiped {
    Buffer value;
    ~Wiped() { wipe(value); }
};

} // namespace tovrin
