#include "core/mime/MimeParser.hpp"

#include "core/base/ObjectPool.hpp"
#include "core/base/Regex.hpp"
#include "core/base/Text.hpp"
#include "core/mime/MimeParserSupport.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

namespace tovrin::MimeParser {
// The helpers every source of the parser shares.
using namespace support;

namespace {

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Header names and MIME tokens that we compare are ASCII; a lower-cased
// non-ASCII letter never turns into one of them.
std::string asciiLowercased(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), asciiLower);
    return result;
}

std::string joinTrimmed(const std::vector<std::string>& parts) {
    std::string joined;
    for (const auto& part : parts) {
        std::string trimmedPart = text::trimmed(part);
        if (trimmedPart.empty()) {
            continue;
        }
        if (!joined.empty()) {
            joined += "\n\n";
        }
        joined += trimmedPart;
    }
    return joined;
}

std::optional<std::string> header(const HeaderTable& headers, std::string_view name) {
    const auto found = headers.find(name);
    if (found == headers.end()) {
        return std::nullopt;
    }
    return found->second;
}

// The first `count` characters; a text of at most `count` bytes has no more
// characters than that and is taken whole without counting.
std::string prefixOf(const std::string& text, std::size_t count) {
    return text.size() <= count ? text : text::prefixCharacters(text, count);
}

// ---- dates ----

// Formats of the Date header as mailers write it, tried in order.
constexpr std::array<const char*, 6> dateFormats = {
    "EEE, d MMM yyyy HH:mm:ss Z",   "EEE, dd MMM yyyy HH:mm:ss Z",   "d MMM yyyy HH:mm:ss Z",
    "EEE, d MMM yyyy HH:mm:ss zzz", "EEE, dd MMM yyyy HH:mm:ss zzz", "d MMM yyyy HH:mm Z"};

constexpr Date oldestMailDate = std::chrono::sys_days(std::chrono::year(1000) / 1 / 1);

using DateFormatters = std::vector<std::unique_ptr<icu::SimpleDateFormat>>;

// Date formatters are not safe to share between threads, and building a set
// costs milliseconds: a sync's threads borrow sets that outlive them.
ObjectPool<DateFormatters>::Lease dateFormatters() {
    static ObjectPool<DateFormatters> pool([] {
        auto made = std::make_unique<DateFormatters>();
        const icu::Locale posix("en_US_POSIX");
        for (const char* format : dateFormats) {
            UErrorCode status = U_ZERO_ERROR;
            auto formatter =
                std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(format), posix, status);
            if (U_SUCCESS(status)) {
                // Lenient parsing would take "32 Jan" or trailing words.
                formatter->setLenient(false);
                made->push_back(std::move(formatter));
            }
        }
        return made;
    });
    return pool.lease();
}

} // namespace

ParsedEmail parse(std::string_view message, const Clock& clock) {
    const HeaderSplit split = splitHeaders(message);
    ParsedEmail email;
    const std::string from = decodeHeaderWords(header(split.headers, "from").value_or(""));
    email.subject = text::trimmed(decodeHeaderWords(header(split.headers, "subject").value_or("")));
    const auto dateHeader = header(split.headers, "date");
    const auto date =
        parseDate(dateHeader ? std::optional<std::string_view>(*dateHeader) : std::nullopt);
    email.receivedAt = date ? *date : clock();
    email.senderDomain = senderDomain(from);

    std::vector<std::string> textParts;
    std::vector<std::string> htmlParts;
    collectParts(split.headers, split.body, textParts, htmlParts, 0);
    email.textBody = joinTrimmed(textParts);
    email.htmlBody = joinTrimmed(htmlParts);
    const std::string htmlText = email.htmlBody.empty() ? "" : htmlToText(email.htmlBody);

    // The HTML's text joins the plain text only when it says clearly more;
    // most mails carry the same words twice.
    std::string combined;
    if (email.textBody.empty()) {
        combined = htmlText;
    } else if (htmlText.empty()) {
        combined = email.textBody;
    } else {
        const std::size_t textCharacters = text::characterCount(email.textBody);
        const bool htmlSaysMore = htmlText.size() > textCharacters + 80 &&
                                  text::characterCount(htmlText) > textCharacters + 80;
        combined = htmlSaysMore ? email.textBody + "\n\n" + htmlText : email.textBody;
    }
    const std::string normalized = normalizeWhitespace(combined);
    email.combinedText = prefixOf(normalized, combinedTextCharacters);
    // A space may join its neighbours into one character where a line break
    // did not, so cut generously before replacing and exactly after.
    std::string line = prefixOf(normalized, 3 * previewCharacters + 3);
    std::replace(line.begin(), line.end(), '\n', ' ');
    email.preview = prefixOf(line, previewCharacters);
    email.from = text::trimmed(from);
    return email;
}

HeaderSplit splitHeaders(std::string_view data) {
    HeaderSplit split;
    // The first empty line ends the headers, whichever line ends the message
    // uses; a part that starts with one has no headers at all (RFC 2046 5.1.1).
    std::string_view block = data;
    const auto crlf = data.find("\r\n\r\n");
    const auto lf = data.substr(0, crlf).find("\n\n");
    if (data.starts_with("\r\n") || data.starts_with('\n')) {
        block = {};
        split.body = data.substr(data.starts_with('\n') ? 1 : 2);
    } else if (crlf != std::string_view::npos && (lf == std::string_view::npos || crlf < lf)) {
        block = data.substr(0, crlf);
        split.body = data.substr(crlf + 4);
    } else if (lf != std::string_view::npos) {
        block = data.substr(0, lf);
        split.body = data.substr(lf + 2);
    }
    const std::string headerText = text::utf8OrLatin1(block);

    std::string* current = nullptr;
    forEachLine(headerText, [&](std::string_view line) {
        if (current && !line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            *current += ' ';
            *current += trimmedSpacesAndTabs(line);
            return;
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            return;
        }
        const std::string_view rawName = trimmedSpacesAndTabs(line.substr(0, colon));
        if (rawName.empty()) {
            return;
        }
        const bool ascii =
            std::all_of(rawName.begin(), rawName.end(), [](char c) { return (c & 0x80) == 0; });
        std::string name = ascii ? asciiLowercased(rawName) : text::lowercased(rawName);
        auto& value = split.headers[std::move(name)];
        value = trimmedSpacesAndTabs(line.substr(colon + 1));
        current = &value;
    });
    return split;
}

void collectParts(const HeaderTable& headers, std::string_view body,
                  std::vector<std::string>& textParts, std::vector<std::string>& htmlParts,
                  int depth) {
    if (depth > maximumDepth) {
        return;
    }
    const std::string contentType =
        header(headers, "content-type").value_or("text/plain; charset=utf-8");
    const std::string lc = asciiLowercased(contentType);

    if (contains(lc, "multipart/")) {
        if (const auto boundary = headerParameter("boundary", contentType)) {
            const std::string delimiter = "--" + *boundary;
            std::size_t at = body.find(delimiter);
            while (at != std::string_view::npos) {
                const std::size_t segmentStart = at + delimiter.size();
                const std::size_t next = body.find(delimiter, segmentStart);
                std::string_view segment = body.substr(segmentStart, next == std::string_view::npos
                                                                         ? std::string_view::npos
                                                                         : next - segmentStart);
                if (segment.starts_with("--")) {
                    break;
                }
                if (segment.starts_with('\r')) {
                    segment.remove_prefix(1);
                }
                if (segment.starts_with('\n')) {
                    segment.remove_prefix(1);
                }
                if (!segment.empty()) {
                    const HeaderSplit part = splitHeaders(segment);
                    collectParts(part.headers, part.body, textParts, htmlParts, depth + 1);
                }
                at = next;
            }
            return;
        }
    }

    if (contains(asciiLowercased(header(headers, "content-disposition").value_or("")),
                 "attachment")) {
        return;
    }
    const bool html = contains(lc, "text/html");
    const bool plain =
        !html && (contains(lc, "text/plain") || !contains(lc, "/") || lc.starts_with("text/"));
    if (!html && !plain) {
        return;
    }

    const std::string encoding = asciiLowercased(
        trimmedSpacesAndTabs(header(headers, "content-transfer-encoding").value_or("")));
    std::optional<std::string> decoded;
    if (encoding == "base64") {
        decoded = decodeBase64(body);
    } else if (encoding == "quoted-printable") {
        decoded = decodeQuotedPrintable(body);
    }
    const std::string_view bytes = decoded ? std::string_view(*decoded) : body;
    std::string partText =
        stringEncoding(bytes, headerParameter("charset", contentType).value_or("utf-8"));
    (html ? htmlParts : textParts).push_back(std::move(partText));
}

std::optional<Date> parseDate(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    icu::UnicodeString value = text::toUnicode(text::trimmed(*text));
    if (value.isEmpty()) {
        return std::nullopt;
    }
    if (value.indexOf(u'(') >= 0) {
        // A trailing comment such as "(UTC)" or "(China Standard Time)".
        static const std::optional<Regex> comment = fixedPattern(R"(\s*\([^)]*\)\s*$)");
        value = replaceOrKeep(comment, value, u"");
    }
    const auto formatters = dateFormatters();
    for (const auto& formatter : *formatters) {
        icu::ParsePosition position(0);
        const UDate parsed = formatter->parse(value, position);
        if (position.getErrorIndex() < 0 && position.getIndex() == value.length()) {
            // An obsolete two-digit year ("2 Jan 24") parses as the first
            // century: no date rather than a wrong one, so that the time of
            // parsing stands in.
            if (const auto date = dateFromMilliseconds(parsed); date && *date >= oldestMailDate) {
                return date;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string senderDomain(std::string_view from) {
    if (!contains(from, "@")) {
        return "";
    }
    static const std::optional<Regex> address =
        fixedPattern(R"([a-z0-9._%+\-]+@([a-z0-9.\-]+\.[a-z]{2,}))");
    if (!address) {
        return "";
    }
    const icu::UnicodeString lower = text::toUnicode(text::lowercased(from));
    // Every match holds an "@" with the run of address characters before it,
    // so none starts ahead of the run before the first "@"; searching from
    // there spares the pattern's rescans of every word before it.
    int32_t start = lower.indexOf(u'@');
    if (start < 0) {
        return "";
    }
    const auto isAddressCharacter = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
               std::u16string_view(u"._%+-").find(c) != std::u16string_view::npos;
    };
    while (start > 0 && isAddressCharacter(lower.charAt(start - 1))) {
        --start;
    }
    try {
        const auto match = address->firstMatch(lower, start);
        if (!match) {
            return "";
        }
        const std::string matched = match->text(lower);
        return matched.substr(matched.rfind('@') + 1);
    } catch (const RegexTimeoutError&) {
        return "";
    }
}

std::optional<std::string> headerParameter(std::string_view name, std::string_view headerValue) {
    const auto compile = [](std::string_view parameter) {
        std::string escaped;
        for (const char c : parameter) {
            if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9') &&
                (c & 0x80) == 0) {
                escaped += '\\';
            }
            escaped += c;
        }
        return fixedPattern(R"((?i)(?:^|;\s*))" + escaped +
                            R"re(\s*=\s*(?:"([^"]*)"|([^;\s]+)))re");
    };
    // The two names the walk asks for on every part are compiled once.
    static const std::optional<Regex> boundary = compile("boundary");
    static const std::optional<Regex> charset = compile("charset");
    std::optional<Regex> other;
    if (name != "boundary" && name != "charset") {
        other = compile(name);
    }
    const std::optional<Regex>& regex =
        name == "boundary" ? boundary : (name == "charset" ? charset : other);
    if (!regex) {
        return std::nullopt;
    }
    const icu::UnicodeString value = text::toUnicode(headerValue);
    try {
        const auto match = regex->firstMatch(value);
        if (!match) {
            return std::nullopt;
        }
        return match->text(value, match->matched(1) ? 1 : 2);
    } catch (const RegexTimeoutError&) {
        return std::nullopt;
    }
}

} // namespace tovrin::MimeParser
