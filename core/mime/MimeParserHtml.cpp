#include "core/base/Regex.hpp"
#include "core/base/Text.hpp"
#include "core/mime/MimeParser.hpp"
#include "core/mime/MimeParserSupport.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

// HTML bodies to plain text.
namespace tovrin::MimeParser {
// The helpers every source of the parser shares.
using namespace support;

namespace {

void replaceEvery(std::string& text, std::string_view entity, std::string_view character) {
    std::size_t at = text.find(entity);
    if (at == std::string::npos) {
        return;
    }
    std::string replaced;
    replaced.reserve(text.size());
    std::size_t copied = 0;
    for (; at != std::string::npos; at = text.find(entity, copied)) {
        replaced.append(text, copied, at - copied).append(character);
        copied = at + entity.size();
    }
    replaced.append(text, copied);
    text = std::move(replaced);
}

std::string decodeEntities(std::string text) {
    if (text.find('&') == std::string::npos) {
        return text;
    }
    // "&amp;" goes before the others, so "&amp;lt;" ends as "<".
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> named = {{
        {"&nbsp;", " "},
        {"&amp;", "&"},
        {"&lt;", "<"},
        {"&gt;", ">"},
        {"&quot;", "\""},
        {"&#39;", "'"},
        {"&apos;", "'"},
    }};
    for (const auto& [entity, character] : named) {
        replaceEvery(text, entity, character);
    }
    if (text.find("&#") == std::string::npos) {
        return text;
    }
    static const std::optional<Regex> decimal = fixedPattern(R"(&#(\d+);)");
    if (!decimal) {
        return text;
    }
    const icu::UnicodeString value = text::toUnicode(text);
    std::vector<RegexMatch> matches;
    try {
        matches = decimal->allMatches(value);
    } catch (const RegexTimeoutError&) {
        return text;
    }
    icu::UnicodeString result;
    int32_t copied = 0;
    for (const auto& match : matches) {
        const auto [digitsStart, digitsEnd] = match.groups[1];
        // \d takes any script's digits; only ASCII ones spell a number.
        std::uint64_t number = 0;
        bool fits = digitsEnd > digitsStart;
        for (int32_t i = digitsStart; fits && i < digitsEnd; ++i) {
            const char16_t digit = value.charAt(i);
            fits = digit >= u'0' && digit <= u'9';
            if (fits) {
                number = number * 10 + static_cast<std::uint64_t>(digit - u'0');
                fits = number <= std::numeric_limits<std::uint32_t>::max();
            }
        }
        if (!fits || number >= 0x110000 || (number >= 0xD800 && number <= 0xDFFF)) {
            continue;
        }
        result.append(value, copied, match.start() - copied);
        result.append(static_cast<UChar32>(number));
        copied = match.end();
    }
    if (copied == 0) {
        return text;
    }
    result.append(value, copied, value.length() - copied);
    return text::toUtf8(result);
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
            decodeEntities(text::toUtf8(html.tempSubStringBetween(hrefStart, hrefEnd))));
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

std::string decodeHTMLEntities(std::string_view text) {
    return decodeEntities(std::string(text));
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
        // The line is trimmed, so every run of blanks has a word after it.
        std::size_t at = 0;
        while (true) {
            std::size_t wordEnd = at;
            while (wordEnd < content.size() && content[wordEnd] != ' ' &&
                   content[wordEnd] != '\t') {
                ++wordEnd;
            }
            result.append(content.substr(at, wordEnd - at));
            if (wordEnd == content.size()) {
                break;
            }
            result += ' ';
            at = content.find_first_not_of(spacesAndTabs, wordEnd);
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
    return normalizeWhitespace(decodeEntities(text::toUtf8(text)));
}

} // namespace tovrin::MimeParser
