#include "core/base/Text.hpp"

#include <algorithm>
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
        if (c < 0 || !isSpace(c)) {
            break;
        }
        begin = next;
    }
    int32_t end = length;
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

bool isBlank(std::string_view text) {
    return trimmed(text).empty();
}

std::string lowercased(std::string_view text) {
    icu::UnicodeString value = toUnicode(text);
    value.toLower(icu::Locale::getRoot());
    return toUtf8(value);
}

std::string uppercased(std::string_view text) {
    icu::UnicodeString value = toUnicode(text);
    value.toUpper(icu::Locale::getRoot());
    return toUtf8(value);
}

std::size_t characterCount(std::string_view text) {
    // ASCII holds no extending characters: every byte is a character of its
    // own except that CR LF counts as one.
    if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
        std::size_t count = text.size();
        for (std::size_t at = text.find("\r\n"); at != std::string_view::npos;
             at = text.find("\r\n", at + 2)) {
            --count;
        }
        return count;
    }
    const icu::UnicodeString value = toUnicode(text);
    auto iterator = characterIterator(value);
    if (!iterator) {
        return static_cast<std::size_t>(value.countChar32());
    }
    std::size_t count = 0;
    while (iterator->next() != icu::BreakIterator::DONE) {
        ++count;
    }
    return count;
}

std::string prefixCharacters(std::string_view text, std::size_t count) {
    const icu::UnicodeString value = toUnicode(text);
    auto iterator = characterIterator(value);
    if (!iterator) {
        return toUtf8(value.tempSubString(0, value.moveIndex32(0, static_cast<int32_t>(count))));
    }
    int32_t end = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t next = iterator->next();
        if (next == icu::BreakIterator::DONE) {
            return toUtf8(value);
        }
        end = next;
    }
    return toUtf8(value.tempSubString(0, end));
}

std::string suffixCharacters(std::string_view text, std::size_t count) {
    const icu::UnicodeString value = toUnicode(text);
    auto iterator = characterIterator(value);
    if (!iterator) {
        return toUtf8(value);
    }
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
    if (a == b) {
        return true;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) {
        return false;
    }
    const icu::UnicodeString left = nfd->normalize(toUnicode(a), status);
    const icu::UnicodeString right = nfd->normalize(toUnicode(b), status);
    return U_SUCCESS(status) && left == right;
}

bool containsCaseInsensitive(std::string_view text, std::string_view part) {
    if (part.empty()) {
        return true;
    }
    icu::UnicodeString haystack = toUnicode(text);
    icu::UnicodeString needle = toUnicode(part);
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

} // namespace tovrin::text
