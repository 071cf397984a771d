#include "core/mail/MimeParser.hpp"

#include "core/base/Regex.hpp"
#include "core/base/Text.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

namespace tovrin::MimeParser {
namespace {

constexpr std::string_view spacesAndTabs = " \t";

std::string_view trimmedSpacesAndTabs(std::string_view text) {
    const auto begin = text.find_first_not_of(spacesAndTabs);
    if (begin == std::string_view::npos) {
        return {};
    }
    const auto end = text.find_last_not_of(spacesAndTabs);
    return text.substr(begin, end - begin + 1);
}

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

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string latin1ToUtf8(std::string_view bytes) {
    std::string result;
    result.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            result.push_back(c);
        } else {
            result.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            result.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return result;
}

// Calls `line` for each line of the text; CR LF, CR and LF all end a line.
template <typename Visit> void forEachLine(std::string_view text, Visit&& line) {
    std::size_t start = 0;
    while (true) {
        const auto end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            line(text.substr(start));
            return;
        }
        line(text.substr(start, end - start));
        start =
            end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

// A fixed pattern over outside text: a step whose pattern runs out of time
// leaves its input as it was, like one whose pattern does not compile.
icu::UnicodeString replaceOrKeep(const std::optional<Regex>& pattern,
                                 const icu::UnicodeString& subject,
                                 const icu::UnicodeString& replacement) {
    if (!pattern) {
        return subject;
    }
    try {
        return pattern->replaceAll(subject, replacement);
    } catch (const RegexTimeoutError&) {
        return subject;
    }
}

std::optional<Regex> fixedPattern(std::string_view pattern) {
    return Regex::tryCompile(pattern, {.timeLimit = fixedPatternTimeLimit});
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

// ---- charsets ----

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// A charset name as MIME writes it (RFC 2978): printable ASCII without the
// separators that would pass options to the converter library.
bool isCharsetName(std::string_view name) {
    return !name.empty() && name.size() <= 60 && std::all_of(name.begin(), name.end(), [](char c) {
        return c > ' ' && c < 0x7F && c != ',' && c != '=' && c != '"';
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

// ---- dates ----

// Formats of the Date header as mailers write it, tried in order.
constexpr std::array<const char*, 6> dateFormats = {
    "EEE, d MMM yyyy HH:mm:ss Z",   "EEE, dd MMM yyyy HH:mm:ss Z",   "d MMM yyyy HH:mm:ss Z",
    "EEE, d MMM yyyy HH:mm:ss zzz", "EEE, dd MMM yyyy HH:mm:ss zzz", "d MMM yyyy HH:mm Z"};

// Date formatters are not safe to share between threads; each thread keeps
// its own, built once.
const std::vector<std::unique_ptr<icu::SimpleDateFormat>>& dateFormatters() {
    thread_local const std::vector<std::unique_ptr<icu::SimpleDateFormat>> formatters = [] {
        std::vector<std::unique_ptr<icu::SimpleDateFormat>> made;
        const icu::Locale posix("en_US_POSIX");
        for (const char* format : dateFormats) {
            UErrorCode status = U_ZERO_ERROR;
            auto formatter =
                std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(format), posix, status);
            if (U_SUCCESS(status)) {
                // Lenient parsing would take "32 Jan" or trailing words.
                formatter->setLenient(false);
                made.push_back(std::move(formatter));
            }
        }
        return made;
    }();
    return formatters;
}

std::optional<Date> dateFromMilliseconds(UDate milliseconds) {
    // Date counts nanoseconds in 64 bits (years 1678 to 2261); a sender's
    // date beyond that is no date this program can hold.
    constexpr double limit =
        static_cast<double>(std::numeric_limits<Date::rep>::max() / 1'000'000) - 1;
    if (!(milliseconds > -limit && milliseconds < limit)) {
        return std::nullopt;
    }
    return Date(std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds)));
}

// ---- HTML ----

icu::UnicodeString decodeEntities(icu::UnicodeString text) {
    if (text.indexOf(u'&') < 0) {
        return text;
    }
    // "&amp;" goes before the others, so "&amp;lt;" ends as "<".
    static const std::array<std::pair<const char16_t*, const char16_t*>, 7> named = {{
        {u"&nbsp;", u" "},
        {u"&amp;", u"&"},
        {u"&lt;", u"<"},
        {u"&gt;", u">"},
        {u"&quot;", u"\""},
        {u"&#39;", u"'"},
        {u"&apos;", u"'"},
    }};
    for (const auto& [entity, character] : named) {
        text.findAndReplace(icu::UnicodeString(entity), icu::UnicodeString(character));
    }
    if (text.indexOf(u"&#") < 0) {
        return text;
    }
    static const std::optional<Regex> decimal = fixedPattern(R"(&#(\d+);)");
    if (!decimal) {
        return text;
    }
    std::vector<RegexMatch> matches;
    try {
        matches = decimal->allMatches(text);
    } catch (const RegexTimeoutError&) {
        return text;
    }
    icu::UnicodeString result;
    int32_t copied = 0;
    for (const auto& match : matches) {
        const auto [digitsStart, digitsEnd] = match.groups[1];
        // \d takes any script's digits; only ASCII ones spell a number.
        std::uint64_t value = 0;
        bool fits = digitsEnd > digitsStart;
        for (int32_t i = digitsStart; fits && i < digitsEnd; ++i) {
            const char16_t digit = text.charAt(i);
            fits = digit >= u'0' && digit <= u'9';
            value = value * 10 + static_cast<std::uint64_t>(digit - u'0');
            fits = fits && value <= std::numeric_limits<std::uint32_t>::max();
        }
        if (!fits || value >= 0x110000 || (value >= 0xD800 && value <= 0xDFFF)) {
            continue;
        }
        result.append(text, copied, match.start() - copied);
        result.append(static_cast<UChar32>(value));
        copied = match.end();
    }
    result.append(text, copied, text.length() - copied);
    return result;
}

icu::UnicodeString replaceAnchors(const icu::UnicodeString& html) {
    static const std::optional<Regex> anchor =
        fixedPattern(R"((?is)<a\b[^>]*href\s*=\s*["']([^"']+)["'][^>]*>(.*?)</a>)");
    static const std::optional<Regex> tag = fixedPattern("<[^>]+>");
    if (!anchor) {
        return html;
    }
    std::vector<RegexMatch> matches;
    try {
        matches = anchor->allMatches(html);
    } catch (const RegexTimeoutError&) {
        return html;
    }
    if (matches.empty()) {
        return html;
    }
    icu::UnicodeString result;
    int32_t copied = 0;
    for (const auto& match : matches) {
        result.append(html, copied, match.start() - copied);
        copied = match.end();
        const auto [hrefStart, hrefEnd] = match.groups[1];
        const auto [labelStart, labelEnd] = match.groups[2];
        const std::string href = text::trimmed(
            text::toUtf8(decodeEntities(html.tempSubStringBetween(hrefStart, hrefEnd))));
        const std::string label = text::trimmed(text::toUtf8(
            replaceOrKeep(tag, html.tempSubStringBetween(labelStart, labelEnd), u" ")));
        const std::string lowerHref = text::lowercased(href);
        std::string replacement;
        if (lowerHref.starts_with("http://") || lowerHref.starts_with("https://")) {
            replacement = (label.empty() || label == href) ? " " + href + " "
                                                           : " " + label + " (" + href + ") ";
        } else {
            replacement = " " + label + " ";
        }
        result.append(text::toUnicode(replacement));
    }
    result.append(html, copied, html.length() - copied);
    return result;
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
    const auto lf = data.find("\n\n");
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
    const std::string headerText =
        text::isValidUtf8(block) ? std::string(block) : latin1ToUtf8(block);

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
            const std::boyer_moore_horspool_searcher searcher(delimiter.begin(), delimiter.end());
            auto at = std::search(body.begin(), body.end(), searcher);
            while (at != body.end()) {
                const auto segmentStart = at + static_cast<std::ptrdiff_t>(delimiter.size());
                const auto next = std::search(segmentStart, body.end(), searcher);
                std::string_view segment(segmentStart, next);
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
    for (const auto& formatter : dateFormatters()) {
        icu::ParsePosition position(0);
        const UDate parsed = formatter->parse(value, position);
        if (position.getErrorIndex() < 0 && position.getIndex() == value.length()) {
            return dateFromMilliseconds(parsed);
        }
    }
    return std::nullopt;
}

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

    const bool utf8 = text::isValidUtf8(bytes);
    if (name == "utf-8" || name == "utf8" || name.empty()) {
        if (utf8) {
            return std::string(bytes);
        }
    } else {
        if (name == "gb2312" || name == "gbk" || name == "gb_2312-80") {
            name = "gb18030";
        }
        if (isCharsetName(name)) {
            if (auto decoded = convertStrictly(bytes, name)) {
                return std::move(*decoded);
            }
        }
    }
    return utf8 ? std::string(bytes) : latin1ToUtf8(bytes);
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
    try {
        const auto match = address->firstMatch(lower);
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

std::string decodeHTMLEntities(std::string_view text) {
    if (!contains(text, "&")) {
        return std::string(text);
    }
    return text::toUtf8(decodeEntities(text::toUnicode(text)));
}

std::string normalizeWhitespace(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    forEachLine(text, [&](std::string_view line) {
        const std::string_view content = trimmedSpacesAndTabs(line);
        if (content.empty()) {
            return;
        }
        if (!result.empty()) {
            result += '\n';
        }
        bool inRun = false;
        for (const char c : content) {
            if (c == ' ' || c == '\t') {
                inRun = true;
                continue;
            }
            if (inRun) {
                result += ' ';
                inRun = false;
            }
            result += c;
        }
    });
    return result;
}

std::string htmlToText(std::string_view html) {
    icu::UnicodeString text = text::toUnicode(html);
    if (text.indexOf(u'<') >= 0) {
        static const std::optional<Regex> hidden =
            fixedPattern(R"((?is)<(script|style|head)[^>]*>.*?</\1>)");
        static const std::optional<Regex> breaking =
            fixedPattern(R"((?i)<(br|p|div|tr|li|h[1-6])\b[^>]*>)");
        static const std::optional<Regex> tag = fixedPattern("<[^>]+>");
        text = replaceOrKeep(hidden, text, u" ");
        text = replaceAnchors(text);
        text = replaceOrKeep(breaking, text, u"\n");
        text = replaceOrKeep(tag, text, u" ");
    }
    return normalizeWhitespace(text::toUtf8(decodeEntities(std::move(text))));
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
            result += c;
            ++i;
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
