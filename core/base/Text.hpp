#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unicode/unistr.h>

// Text helpers of the core. Texts are UTF-8 in std::string; invalid UTF-8
// input is read with U+FFFD in place of the bad bytes.
namespace tovrin::text {

// Removes Unicode white space and line breaks from both ends.
std::string trimmed(std::string_view text);

// The trimmed text, or nothing when nothing is left.
std::optional<std::string> trimmedNonEmpty(std::string_view text);

// The same for a text that may be absent: nothing when absent or blank.
std::optional<std::string> trimmedIfPresent(const std::optional<std::string>& text);

// True when the text holds nothing but white space and line breaks.
bool isBlank(std::string_view text);

// Full, locale-independent case mapping ("ß" upper-cases to "SS").
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

// User-perceived characters (extended grapheme clusters).
std::size_t characterCount(std::string_view text);
// The first `count` characters, never cutting inside one.
std::string prefixCharacters(std::string_view text, std::size_t count);
// The last `count` characters.
std::string suffixCharacters(std::string_view text, std::size_t count);

// Equal under Unicode canonical equivalence (precomposed "é" == "e" + U+0301).
bool canonicallyEqual(std::string_view a, std::string_view b);

// True when `text` contains `part` ignoring case (full case folding).
bool containsCaseInsensitive(std::string_view text, std::string_view part);

// Replaces invalid UTF-8 sequences with U+FFFD; valid text comes back as is.
std::string validUtf8(std::string_view bytes);
bool isValidUtf8(std::string_view bytes);
// Valid UTF-8 as is; anything else read as ISO-8859-1, where every byte is
// the code point of its value (what mail and mail servers mean by 8-bit text
// that is not UTF-8).
std::string utf8OrLatin1(std::string_view bytes);

// Every occurrence of `secret` replaced by "***", for texts from a peer
// that may echo what it was sent; an empty secret changes nothing.
std::string withoutSecret(std::string text, std::string_view secret);

icu::UnicodeString toUnicode(std::string_view text);
std::string toUtf8(const icu::UnicodeString& text);

} // namespace tovrin::text

namespace tovrin {
using text::trimmedNonEmpty;
} // namespace tovrin
