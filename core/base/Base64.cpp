/*
 * Converts between bytes and Base64 text. Encoding picks one of two digit strings; both public
 * decoders run the same loop and differ only in the lookup table and in whether padding is
 * required. The tables are built at compile time from those same digit strings, so the two
 * directions cannot drift apart.
 */
#include "core/base/Base64.hpp"

#include <array>

namespace tovrin::base64 {
namespace {

// A digit's position is its six-bit value. The two alphabets differ only at 62 and 63.
constexpr std::string_view standardDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view urlSafeDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Both markers are negative, so they cannot be mistaken for a digit value of 0 to 63.
constexpr int invalid = -1;
constexpr int whitespace = -2;

struct DecodeTable {
    std::array<int, 256> value{};
};

constexpr DecodeTable makeTable(bool lenient) {
    DecodeTable table;
    // The zeros from initialisation would read as the digit "A", so each entry is marked invalid
    // before the digits are filled in.
    for (auto& v : table.value) {
        v = invalid;
    }
    for (int i = 0; i < 64; ++i) {
        table.value[static_cast<unsigned char>(standardDigits[i])] = i;
        if (lenient) {
            table.value[static_cast<unsigned char>(urlSafeDigits[i])] = i;
        }
    }
    if (lenient) {
        for (unsigned char c : {' ', '\t', '\n', '\r', '\f', '\v'}) {
            table.value[c] = whitespace;
        }
    }
    return table;
}

constexpr DecodeTable strictTable = makeTable(false);
constexpr DecodeTable lenientTable = makeTable(true);

std::optional<std::vector<std::uint8_t>> decode(std::string_view text, const DecodeTable& table,
                                                bool requirePadding) {
    std::vector<std::uint8_t> out;
    // Room enough for an unfinished last group as well: 10 characters reserve 9 bytes and give at
    // most 7.
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t accumulator = 0;
    int digits = 0;  // digits of the current quantum
    int padding = 0; // "=" seen so far
    std::size_t significant = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '=') {
            ++padding;
            ++significant;
            continue;
        }
        const int v = table.value[c];
        if (v == whitespace) {
            continue;
        }
        if (v == invalid || padding > 0) {
            return std::nullopt; // a digit after padding, or a foreign byte
        }
        ++significant;
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(v);
        if (++digits == 4) {
            // Four digits make 24 bits, taken from the top byte down: "TWFu" has the values 19,
            // 22, 5 and 46 and gives the bytes 77, 97 and 110.
            out.push_back(static_cast<std::uint8_t>(accumulator >> 16));
            out.push_back(static_cast<std::uint8_t>(accumulator >> 8));
            out.push_back(static_cast<std::uint8_t>(accumulator));
            accumulator = 0;
            digits = 0;
        }
    }
    // A single left-over digit holds six bits, too few for a byte.
    if (digits == 1) {
        return std::nullopt;
    }
    // Padding must complete a started group of four: "QQ==" passes, while "QQ=" and "====" do not.
    if (padding > 0 && (digits == 0 || digits + padding != 4)) {
        return std::nullopt;
    }
    // Refuses "TWE", which the lenient decoder accepts. White space is not part of the count.
    if (requirePadding && significant % 4 != 0) {
        return std::nullopt;
    }
    // Two digits hold 12 bits, of which the low 4 are filler: "QQ" is 16 * 64 + 16 = 1040, and
    // shifted right by 4 that is 65. Three digits hold 18 bits with 2 of filler.
    if (digits == 2) {
        out.push_back(static_cast<std::uint8_t>(accumulator >> 4));
    } else if (digits == 3) {
        out.push_back(static_cast<std::uint8_t>(accumulator >> 10));
        out.push_back(static_cast<std::uint8_t>(accumulator >> 2));
    }
    return out;
}

} // namespace

std::string encode(std::span<const std::uint8_t> bytes, Alphabet alphabet, bool padding) {
    const std::string_view digits = alphabet == Alphabet::standard ? standardDigits : urlSafeDigits;
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out.push_back(digits[(n >> 18) & 63]);
        out.push_back(digits[(n >> 12) & 63]);
        out.push_back(digits[(n >> 6) & 63]);
        out.push_back(digits[n & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Absent bytes count as zero bits. The single byte 65 gives the digit values 16 and 16, so
        // "QQ" and then "==" if padding is wanted.
        std::uint32_t n = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) {
            n |= std::uint32_t{bytes[i + 1]} << 8;
        }
        out.push_back(digits[(n >> 18) & 63]);
        out.push_back(digits[(n >> 12) & 63]);
        if (rest == 2) {
            out.push_back(digits[(n >> 6) & 63]);
        }
        if (padding) {
            out.append(rest == 1 ? "==" : "=");
        }
    }
    return out;
}

std::string encode(std::string_view bytes, Alphabet alphabet, bool padding) {
    return encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  alphabet, padding);
}

std::optional<std::vector<std::uint8_t>> decodeStrict(std::string_view text) {
    return decode(text, strictTable, true);
}

std::optional<std::vector<std::uint8_t>> decodeLenient(std::string_view text) {
    return decode(text, lenientTable, false);
}

} // namespace tovrin::base64
