/*
 * Trims, case-maps, counts, cuts, compares and repairs UTF-8 text with the help of ICU. Trimming
 * and validation walk the bytes directly, while case, normalisation and grapheme work goes through
 * UTF-16 and back. Counting and cutting first try countSimply, a byte-level pass for text whose
 * characters cannot combine, and turn to a break iterator when it gives up. The functions share no
 * state.
 */
#include "core/base/Text.hpp"

#include <limits>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace tovrin::text {
namespace {

// Unicode White_Space covers the line breaks too (LF, CR, NEL, LS, PS, ...).
bool isSpace(UChar32 c) {
    return u_isUWhiteSpace(c);
}

// The iterator reads from `text` without owning it, so the string must outlive the iterator and
// stay unchanged. Null tells the callers to use their own fallback.
std::unique_ptr<icu::BreakIterator> characterIterator(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !iterator) {
        return nullptr;
    }
    iterator->setText(text);
    return iterator;
}

// Code points of the grapheme classes Other, Control, CR and LF never join
// one another except CR LF (UAX #29 rules GB3 to GB5 and GB999), so text made
// only of them - ASCII, CJK, most letters - is counted without the break
// iterator.
bool isSimpleCharacter(UChar32 c) {
    if (c < 0x80) {
        return true;
    }
    const auto kind = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
    // CR and LF have classes of their own but lie below 0x80, so they have already been accepted.
    return kind == U_GCB_OTHER || kind == U_GCB_CONTROL;
}

struct SimpleCount {
    std::size_t characters;
    // Byte offset where the character after the counted ones begins.
    std::size_t end;
};

// Counts up to `limit` characters by the simple rules; nothing when a code
// point that may join its neighbours, or bad UTF-8, comes first.
std::optional<SimpleCount> countSimply(std::string_view text, std::size_t limit) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    std::size_t characters = 0;
    bool afterCarriageReturn = false;
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // The next code point is tested before the limit: for "e" + U+0301 with limit 1, the
        // accent rejects the text here instead of being cut from its letter.
        if (c < 0 || !isSimpleCharacter(c)) {
            return std::nullopt;
        }
        // The LF of a CR LF pair adds nothing and skips the limit test, so the pair is never
        // split. In "a\r\nb" with limit 2, the CR is the second character, the LF passes, and "b"
        // ends the scan at offset 3.
        if (c == '\n' && afterCarriageReturn) {
            afterCarriageReturn = false;
            continue;
        }
        afterCarriageReturn = c == '\r';
        // Checked only when a further character begins, so a limit at or above the text's length
        // falls through to the final return with the full size.
        if (characters == limit) {
            return SimpleCount{characters, static_cast<std::size_t>(start)};
        }
        ++characters;
    }
    return SimpleCount{characters, text.size()};
}

} // namespace

icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string trimmed(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        // U8_NEXT gives a negative value for malformed bytes; they end the trimming and stay in
        // the result.
        if (c < 0 || !isSpace(c)) {
            break;
        }
        begin = next;
    }
    int32_t end = length;
    // `begin` is the lower bound, so a text of nothing but white space, already used up from the
    // front, skips this loop and gives an empty string.
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, begin, previous, c);
        if (c < 0 || !isSpace(c)) {
            break;
        }
        end = previous;
    }
    return std::string(text.substr(begin, end - begin));
}

std::optional<std::string> trimmedNonEmpty(std::string_view text) {
    std::string result = trimmed(text);
    if (result.empty()) {
        return std::nullopt;
    }
    return result;
}

std::optional<std::string> trimmedIfPresent(const std::optional<std::string>& text) {
    return text ? trimmedNonEmpty(*text) : std::nullopt;
}

bool isBlank(std::string_view text) {
    return trimmed(text).empty();
}

std::string lowercased(std::string_view text) {
    icu::UnicodeString value = toUnicode(text);
    // The root locale keeps the result the same on every system; Turkish rules, for example, would
    // turn "I" into a dotless i.
    value.toLower(icu::Locale::getRoot());
    return toUtf8(value);
}

std::string uppercased(std::string_view text) {
    icu::UnicodeString value = toUnicode(text);
    value.toUpper(icu::Locale::getRoot());
    return toUtf8(value);
}

std::size_t characterCount(std::string_view text) {
    if (const auto simple = countSimply(text, std::numeric_limits<std::size_t>::max())) {
        return simple->characters;
    }
    const icu::UnicodeString value = toUnicode(text);
    auto iterator = characterIterator(value);
    if (!iterator) {
        // Without an iterator code points are counted instead, so a letter followed by a separate
        // accent counts as two.
        return static_cast<std::size_t>(value.countChar32());
    }
    std::size_t count = 0;
    // The iterator starts at offset 0, and each further boundary it returns closes one character.
    while (iterator->next() != icu::BreakIterator::DONE) {
        ++count;
    }
    return count;
}

std::string prefixCharacters(std::string_view text, std::size_t count) {
    if (const auto simple = countSimply(text, count)) {
        return std::string(text.substr(0, simple->end));
    }
    const icu::UnicodeString value = toUnicode(text);
    auto iterator = characterIterator(value);
    if (!iterator) {
        // moveIndex32 steps by code points and stops at the end of the string, so surrogate pairs
        // stay whole and a count beyond the text keeps all of it.
        return toUtf8(value.tempSubString(0, value.moveIndex32(0, static_cast<int32_t>(count))));
    }
    int32_t end = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t next = iterator->next();
        // Running out of boundaries means the text has fewer than `count` characters and is
        // returned whole. With a count of 0 the loop does not run and `end` stays 0.
        if (next == icu::BreakIterator::DONE) {
            return toUtf8(value);
        }
        end = next;
    }
    return toUtf8(value.tempSubString(0, end));
}

std::string suffixCharacters(std::string_view text, std::size_t count) {
    // For "abcd" and a count of 1, this pass finds four characters; the second pass skips three of
    // them and its end, offset 3, is where the suffix begins.
    if (const auto whole = countSimply(text, std::numeric_limits<std::size_t>::max())) {
        if (whole->characters <= count) {
            return std::string(text);
        }
        // The whole text counts simply, so its first part does too.
        return std::string(text.substr(countSimply(text, whole->characters - count)->end));
    }
    const icu::UnicodeString value = toUnicode(text);
    auto iterator = characterIterator(value);
    if (!iterator) {
        return toUtf8(value);
    }
    // Starts at the end of the text and backs up one boundary per character. Passing the start
    // means there are fewer than `count`, so the whole text is the suffix.
    int32_t begin = iterator->last();
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t previous = iterator->previous();
        if (previous == icu::BreakIterator::DONE) {
            return toUtf8(value);
        }
        begin = previous;
    }
    return toUtf8(value.tempSubString(begin));
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    // Identical bytes need no normalisation, and they compare equal even if the normaliser cannot
    // be loaded.
    if (a == b) {
        return true;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) {
        return false;
    }
    // ICU calls do nothing once `status` holds an error, so the one check after both calls covers
    // either failing; a failure counts as unequal.
    const icu::UnicodeString left = nfd->normalize(toUnicode(a), status);
    const icu::UnicodeString right = nfd->normalize(toUnicode(b), status);
    return U_SUCCESS(status) && left == right;
}

bool containsCaseInsensitive(std::string_view text, std::string_view part) {
    // ICU's indexOf reports an empty needle as not found, so this case is answered first.
    if (part.empty()) {
        return true;
    }
    icu::UnicodeString haystack = toUnicode(text);
    icu::UnicodeString needle = toUnicode(part);
    // Both sides are folded, which can change lengths: "ß" becomes "ss", so "STRASSE" is found in
    // "Straße".
    haystack.foldCase();
    needle.foldCase();
    return haystack.indexOf(needle) >= 0;
}

bool isValidUtf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(data, i, length, c);
        if (c < 0) {
            return false;
        }
    }
    return true;
}

std::string validUtf8(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        return std::string(bytes);
    }
    return toUtf8(toUnicode(bytes));
}

std::string utf8OrLatin1(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string decoded;
    decoded.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x80) {
            decoded.push_back(byte);
        } else {
            // Writes the two-byte UTF-8 form of the code point with this byte's value. 0xE9 gives
            // 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9, which is "é".
            decoded.push_back(static_cast<char>(0xC0 | (value >> 6)));
            decoded.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        }
    }
    return decoded;
}

std::string withoutSecret(std::string text, std::string_view secret) {
    // An empty secret would be found at every position, and the loop below would insert masks
    // without end.
    if (secret.empty()) {
        return text;
    }
    constexpr std::string_view mask = "***";
    // The search resumes after the inserted mask, so a secret such as "*" cannot match the stars
    // just written and keep the loop running.
    for (std::size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + mask.size())) {
        text.replace(at, secret.size(), mask);
    }
    return text;
}

} // namespace tovrin::text
