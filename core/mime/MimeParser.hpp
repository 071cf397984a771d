#pragma once

#include "core/base/Date.hpp"
#include "core/mime/ParsedEmail.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads one raw e-mail message (RFC 5322 with MIME) into a ParsedEmail. Every
// operation is pure and never fails: malformed input degrades to empty or
// fallback values, and every text that comes out is valid UTF-8.
namespace tovrin::MimeParser {

// Lower-cased header name to its unfolded value; the last occurrence wins.
using HeaderTable = std::map<std::string, std::string, std::less<>>;

struct HeaderSplit {
    HeaderTable headers;
    // The bytes after the first blank line; a view into the split data.
    std::string_view body;
};

// Multiparts nest at most this deep; deeper parts add nothing.
inline constexpr int maximumDepth = 5;
inline constexpr std::size_t combinedTextCharacters = 8000;
inline constexpr std::size_t previewCharacters = 180;

// `clock` gives receivedAt when the message carries no readable date.
ParsedEmail parse(std::string_view message, const Clock& clock = systemNow);

// Headers end at the first empty line (CR LF CR LF or LF LF); data without
// one is all headers.
HeaderSplit splitHeaders(std::string_view data);

// Walks one entity: multiparts recurse, text parts are decoded and appended to
// `textParts` or `htmlParts`; attachments and other types are skipped.
void collectParts(const HeaderTable& headers, std::string_view body,
                  std::vector<std::string>& textParts, std::vector<std::string>& htmlParts,
                  int depth);

// An RFC 5322 date; nothing when absent, unreadable or outside the years 0001 to 9999.
std::optional<Date> parseDate(std::optional<std::string_view> text);

// Decodes RFC 2047 encoded words.
std::string decodeHeaderWords(std::string_view text);

// Bytes in the named charset to UTF-8; unknown names and bad bytes fall back
// to UTF-8 and then ISO-8859-1.
std::string stringEncoding(std::string_view bytes, std::string_view charset);

std::string senderDomain(std::string_view from);

// The value of `name`'s parameter in a header value such as a Content-Type.
std::optional<std::string> headerParameter(std::string_view name, std::string_view headerValue);

std::string decodeHTMLEntities(std::string_view text);
// Unifies line breaks, collapses runs of spaces and tabs, trims every line and
// drops empty lines.
std::string normalizeWhitespace(std::string_view text);
std::string htmlToText(std::string_view html);

// Quoted-printable (RFC 2045) to bytes; anything malformed passes through.
std::string decodeQuotedPrintable(std::string_view bytes);
// Base64 with every character outside the alphabet ignored; nothing when the
// rest is not Base64.
std::optional<std::string> decodeBase64(std::string_view text);

} // namespace tovrin::MimeParser
