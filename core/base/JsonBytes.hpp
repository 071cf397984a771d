#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Byte-level helpers that the JSON reader and writer share: both scan long
// runs of plain text eight bytes at a time and hold UTF-8 to the same rules.
namespace tovrin::json::bytes {

inline constexpr std::uint64_t everyByte = 0x0101010101010101ULL;
inline constexpr std::uint64_t highBits = 0x8080808080808080ULL;

inline std::uint64_t load8(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Whether any of the eight bytes equals `byte`.
inline bool hasByte(std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (everyByte * byte);
    return ((x - everyByte) & ~x & highBits) != 0;
}

// Whether any of the eight bytes is a control character (below 0x20) or
// not ASCII (0x80 and above): the high bit of a byte is set either way.
inline bool hasControlOrNonAscii(std::uint64_t word) {
    return (((word - everyByte * 0x20) & ~word) | word) & highBits;
}

// How the bytes at a lead byte of 0x80 or more read as UTF-8 (RFC 3629:
// no overlong forms, no surrogates, nothing past U+10FFFF).
struct Utf8Sequence {
    // Well formed: the length of the character. Ill formed: how many bytes
    // one replacement character stands for, that is the lead byte and those
    // that could still have continued it (the maximal subpart).
    std::size_t length;
    bool wellFormed;
};

inline Utf8Sequence utf8Sequence(const unsigned char* at, std::size_t available) {
    const unsigned char lead = at[0];
    std::size_t length = 0;
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char low = i == 1 ? secondLow : 0x80;
        const unsigned char high = i == 1 ? secondHigh : 0xBF;
        if (i >= available || at[i] < low || at[i] > high) {
            return {i, false};
        }
    }
    return {length, true};
}

} // namespace tovrin::json::bytes
