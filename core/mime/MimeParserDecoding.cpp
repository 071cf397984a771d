#include "core/base/Regex.hpp"
#include "core/base/Text.hpp"
#include "core/mime/MimeParser.hpp"
#include "core/mime/MimeParserSupport.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

// Transfer encodings, charsets and encoded words.
namespace tovrin::MimeParser {
// The helpers every source of the parser shares.
using namespace support;

namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// A charset name as MIME and the IANA registry write it (RFC 2978, with the
// registry's "." and ":"). The name comes from the mail, and the converter
// library would read what follows a "," as converter options; anything else
// is an unknown charset.
bool isCharsetName(std::string_view name) {
    return !name.empty() && name.size() <= 60 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("!#$%&+-^_`{}~.:").find(c) != std::string_view::npos;
    });
}

std::optional<std::string> convertStrictly(std::string_view bytes, const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status) || !converter) {
        return std::nullopt;
    }
    // A byte the charset does not define makes the whole conversion fail, so
    // that a mislabelled body falls back instead of filling with U+FFFD.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    if (U_FAILURE(status) ||
        bytes.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        return std::nullopt;
    }
    const icu::UnicodeString decoded(bytes.data(), static_cast<int32_t>(bytes.size()),
                                     converter.get(), status);
    if (U_FAILURE(status) || decoded.isBogus()) {
        return std::nullopt;
    }
    return text::toUtf8(decoded);
}

} // namespace

std::string decodeHeaderWords(std::string_view text) {
    if (!contains(text, "=?")) {
        return std::string(text);
    }
    static const std::optional<Regex> adjacentWords = fixedPattern(R"(\?=\s+=\?)");
    static const std::optional<Regex> encodedWord =
        fixedPattern(R"(=\?([^?]+)\?([bBqQ])\?([^?]*)\?=)");
    if (!encodedWord) {
        return std::string(text);
    }
    const icu::UnicodeString subject = replaceOrKeep(adjacentWords, text::toUnicode(text), u"?==?");
    std::vector<RegexMatch> matches;
    try {
        matches = encodedWord->allMatches(subject);
    } catch (const RegexTimeoutError&) {
        return std::string(text);
    }
    if (matches.empty()) {
        return std::string(text);
    }
    std::string result;
    int32_t copied = 0;
    for (const auto& match : matches) {
        result += text::toUtf8(subject.tempSubStringBetween(copied, match.start()));
        copied = match.end();
        const std::string charset = match.text(subject, 1);
        const std::string payload = match.text(subject, 3);
        std::string bytes;
        if (match.text(subject, 2) == "B" || match.text(subject, 2) == "b") {
            bytes = decodeBase64(payload).value_or(payload);
        } else {
            std::string underscored = payload;
            std::replace(underscored.begin(), underscored.end(), '_', ' ');
            bytes = decodeQuotedPrintable(underscored);
        }
        result += stringEncoding(bytes, charset);
    }
    result += text::toUtf8(subject.tempSubString(copied));
    return result;
}

std::string stringEncoding(std::string_view bytes, std::string_view charset) {
    std::string name = text::trimmed(charset);
    const auto begin = name.find_first_not_of("\"'");
    name = begin == std::string::npos
               ? ""
               : name.substr(begin, name.find_last_not_of("\"'") - begin + 1);
    name = text::lowercased(name);

    if (name != "utf-8" && name != "utf8" && !name.empty()) {
        if (name == "gb2312" || name == "gbk" || name == "gb_2312-80") {
            name = "gb18030";
        }
        if (isCharsetName(name)) {
            if (auto decoded = convertStrictly(bytes, name)) {
                return std::move(*decoded);
            }
        }
    }
    return text::utf8OrLatin1(bytes);
}

std::string decodeQuotedPrintable(std::string_view bytes) {
    const auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    };
    std::string result;
    result.reserve(bytes.size());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const char c = bytes[i];
        if (c != '=') {
            const std::size_t next = std::min(bytes.find('=', i), n);
            result.append(bytes.substr(i, next - i));
            i = next;
        } else if (i + 2 < n && bytes[i + 1] == '\r' && bytes[i + 2] == '\n') {
            i += 3;
        } else if (i + 1 < n && bytes[i + 1] == '\n') {
            i += 2;
        } else if (i + 2 < n && hexValue(bytes[i + 1]) >= 0 && hexValue(bytes[i + 2]) >= 0) {
            result += static_cast<char>(hexValue(bytes[i + 1]) * 16 + hexValue(bytes[i + 2]));
            i += 3;
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

std::optional<std::string> decodeBase64(std::string_view text) {
    const auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') {
            return c - 'A';
        }
        if (c >= 'a' && c <= 'z') {
            return c - 'a' + 26;
        }
        if (c >= '0' && c <= '9') {
            return c - '0' + 52;
        }
        if (c == '+') {
            return 62;
        }
        if (c == '/') {
            return 63;
        }
        return -1;
    };
    std::string result;
    result.reserve(text.size() / 4 * 3);
    std::uint32_t buffer = 0;
    int pending = 0;
    bool padded = false;
    for (const char c : text) {
        const int value = sextet(c);
        if (value < 0) {
            padded = padded || c == '=';
            continue;
        }
        // Data after the padding: not one Base64 text.
        if (padded) {
            return std::nullopt;
        }
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        if (++pending == 4) {
            result += static_cast<char>((buffer >> 16) & 0xFF);
            result += static_cast<char>((buffer >> 8) & 0xFF);
            result += static_cast<char>(buffer & 0xFF);
            buffer = 0;
            pending = 0;
        }
    }
    if (pending == 1) {
        return std::nullopt;
    }
    if (pending == 2) {
        result += static_cast<char>((buffer >> 4) & 0xFF);
    } else if (pending == 3) {
        result += static_cast<char>((buffer >> 10) & 0xFF);
        result += static_cast<char>((buffer >> 2) & 0xFF);
    }
    return result;
}

} // namespace tovrin::MimeParser
