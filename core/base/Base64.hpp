#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin::base64 {

enum class Alphabet { standard, urlSafe };

std::string encode(std::span<const std::uint8_t> bytes, Alphabet alphabet = Alphabet::standard,
                   bool padding = true);
std::string encode(std::string_view bytes, Alphabet alphabet = Alphabet::standard,
                   bool padding = true);

// Strict: the standard alphabet, "=" padding to a multiple of four, nothing
// else (no white space). Used for files this program writes itself.
std::optional<std::vector<std::uint8_t>> decodeStrict(std::string_view text);

// Lenient: either alphabet ("+/" or "-_"), padding optional, ASCII white space
// ignored. Used for text that other programs made (links, QR codes).
std::optional<std::vector<std::uint8_t>> decodeLenient(std::string_view text);

} // namespace tovrin::base64
