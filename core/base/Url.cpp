/*
 * Splits URI references into their components, joins them again, and encodes or decodes percent
 * escapes. Url::parse makes one pass from left to right, cutting off scheme, authority, path,
 * query and fragment in that order, and stores each part only after the character checks have
 * accepted it. The link and host checks build on that parse. Stored components stay escaped;
 * decodedPath and queryItems decode them on request.
 */
#include "core/base/Url.hpp"

#include "core/base/Text.hpp"

#include <arpa/inet.h>
#include <cstddef>
#include <netinet/in.h>

namespace tovrin {
namespace {

// Character classes of RFC 3986, section 2 and appendix A.
bool isAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Expects a character that isHexDigit accepts. Lower-case letters come after upper-case ones in
// ASCII, so one comparison tells them apart: 'B' gives 1 + 10 = 11.
int hexValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    return (c >= 'a' ? c - 'a' : c - 'A') + 10;
}

bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isSubDelimiter(char c) {
    return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}

bool isPathCharacter(char c) {
    return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@';
}

// True when every character satisfies `allowed` or starts a "%XX" escape.
template <class Allowed> bool isEscapedText(std::string_view text, Allowed allowed) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // The length is tested first so that a cut-off escape such as "%4" at the end is
            // refused without reading past the text.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
                return false;
            }
            i += 2;
        } else if (!allowed(text[i])) {
            return false;
        }
    }
    return true;
}

bool isScheme(std::string_view text) {
    if (text.empty() || !isAlpha(text.front())) {
        return false;
    }
    for (char c : text) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

bool isIPv4Address(std::string_view text) {
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        // For the last part `dot` is npos, and the oversized count that results is clamped by
        // substr to the rest of the text.
        const std::string_view part = text.substr(start, dot - start);
        // At most three digits keeps `value` below 1000, so it cannot overflow. A lone "0" is fine
        // but "01" is refused, and the empty check catches "1..2" and a trailing dot.
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part.front() == '0')) {
            return false;
        }
        int value = 0;
        for (char c : part) {
            if (!isDigit(c)) {
                return false;
            }
            value = value * 10 + (c - '0');
        }
        if (value > 255) {
            return false;
        }
        ++parts;
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    return parts == 4;
}

// Counts the 16-bit pieces of one side of an IPv6 address ("1:2:3" → 3; a
// trailing IPv4 address counts 2). Nothing when a piece is malformed.
std::optional<int> ipv6Pieces(std::string_view text, bool mayEndInIPv4) {
    // An empty side is valid next to "::", as in "::1" or "1::". Without a gap it gives 0, which
    // fails the test for eight.
    if (text.empty()) {
        return 0;
    }
    int pieces = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        const std::string_view piece = text.substr(start, colon - start);
        if (colon == std::string_view::npos && mayEndInIPv4 &&
            piece.find('.') != std::string_view::npos) {
            return isIPv4Address(piece) ? std::optional<int>(pieces + 2) : std::nullopt;
        }
        if (piece.empty() || piece.size() > 4) {
            return std::nullopt;
        }
        for (char c : piece) {
            if (!isHexDigit(c)) {
                return std::nullopt;
            }
        }
        ++pieces;
        if (colon == std::string_view::npos) {
            return pieces;
        }
        start = colon + 1;
    }
}

bool isIPv6Address(std::string_view text) {
    const std::size_t gap = text.find("::");
    if (gap == std::string_view::npos) {
        // An empty optional never equals 8, so a malformed piece also gives false.
        return ipv6Pieces(text, true) == 8;
    }
    // Searching from gap + 1 finds a second "::" and also the overlapping one in ":::".
    if (text.find("::", gap + 1) != std::string_view::npos) {
        return false;
    }
    const std::optional<int> before = ipv6Pieces(text.substr(0, gap), false);
    const std::optional<int> after = ipv6Pieces(text.substr(gap + 2), true);
    // The "::" stands for at least one zero piece, so at most seven of the eight may be written
    // out.
    return before && after && *before + *after <= 7;
}

// IP-literal = "[" ( IPv6address / IPvFuture ) "]", brackets removed.
bool isIPLiteralContent(std::string_view text) {
    // "v" is not a hexadecimal digit, so no IPv6 address can be taken for this form. In "v1.a" the
    // dot is at 2; a smaller position would mean no version digits, and a dot at the end no
    // address.
    if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) {
        const std::size_t dot = text.find('.');
        if (dot == std::string_view::npos || dot < 2 || dot + 1 == text.size()) {
            return false;
        }
        for (std::size_t i = 1; i < dot; ++i) {
            if (!isHexDigit(text[i])) {
                return false;
            }
        }
        for (char c : text.substr(dot + 1)) {
            if (!isUnreserved(c) && !isSubDelimiter(c) && c != ':') {
                return false;
            }
        }
        return true;
    }
    return isIPv6Address(text);
}

// Splits "user@host:port" and writes the parts into `url`, which may be partly filled when this
// returns false; the caller then has to drop it. The first "@" ends the user info, and a second
// one is refused because neither host nor port allows it. The caller stores the undivided
// authority itself.
bool parseAuthority(std::string_view authority, Url& url) {
    const std::size_t at = authority.find('@');
    if (at != std::string_view::npos) {
        const std::string_view userInfo = authority.substr(0, at);
        if (!isEscapedText(userInfo, [](char c) {
                return isUnreserved(c) || isSubDelimiter(c) || c == ':';
            })) {
            return false;
        }
        url.userInfo = std::string(userInfo);
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::optional<std::string_view> port;
    // Bracketed literals are handled first because their own colons would otherwise be taken for
    // the start of a port.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos ||
            !isIPLiteralContent(authority.substr(1, close - 1))) {
            return false;
        }
        host = authority.substr(0, close + 1);
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                return false;
            }
            port = rest.substr(1);
        }
    } else {
        const std::size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        if (!isEscapedText(host, [](char c) { return isUnreserved(c) || isSubDelimiter(c); })) {
            return false;
        }
    }
    if (port) {
        // A second ":" ends up in the port and is refused here, as in "a:1:2". An empty port
        // passes and is stored as an empty string.
        for (char c : *port) {
            if (!isDigit(c)) {
                return false;
            }
        }
        url.port = std::string(*port);
    }
    url.host = std::string(host);
    return true;
}

// Decodes the escapes of text whose escapes are known to be well formed.
std::string decodeEscapes(std::string_view text) {
    // Yields raw bytes, which need not be UTF-8. "%C3%A9" becomes two bytes that form "é" only
    // together, so validity can be judged only on the finished result.
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) &&
            isHexDigit(text[i + 2])) {
            bytes.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            bytes.push_back(text[i]);
        }
    }
    return bytes;
}

// Taking the byte as unsigned keeps both table indexes within 0 to 15; 0xE9 is written as "%E9".
void appendEscape(std::string& result, unsigned char byte) {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    result.push_back('%');
    result.push_back(hexDigits[byte >> 4]);
    result.push_back(hexDigits[byte & 0x0F]);
}

std::string decodedQueryPart(std::string_view text) {
    return text::validUtf8(decodeEscapes(text));
}

} // namespace

std::optional<Url> Url::parse(std::string_view text) {
    Url url;
    std::string_view rest = text;

    // The first delimiter decides: "a:b" has the scheme "a", while "a/b:c" meets "/" first and is
    // all path. A leading ":" leaves an empty scheme, which is refused.
    const std::size_t delimiter = rest.find_first_of(":/?#");
    if (delimiter != std::string_view::npos && rest[delimiter] == ':') {
        // A ":" before any "/", "?" or "#" ends a scheme; a relative
        // reference may not hold one in its first segment.
        const std::string_view scheme = rest.substr(0, delimiter);
        if (!isScheme(scheme)) {
            return std::nullopt;
        }
        url.scheme = std::string(scheme);
        rest.remove_prefix(delimiter + 1);
    }

    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        // The authority ends at the first "/", "?" or "#", so a path that follows one is either
        // empty or starts with "/".
        const std::size_t end = rest.find_first_of("/?#");
        const std::string_view authority = rest.substr(0, end);
        if (!parseAuthority(authority, url)) {
            return std::nullopt;
        }
        url.authority = std::string(authority);
        rest.remove_prefix(authority.size());
    }

    const std::size_t pathEnd = rest.find_first_of("?#");
    const std::string_view path = rest.substr(0, pathEnd);
    if (!isEscapedText(path, [](char c) { return isPathCharacter(c) || c == '/'; })) {
        return std::nullopt;
    }
    url.path = std::string(path);
    rest.remove_prefix(path.size());

    const auto isQueryCharacter = [](char c) { return isPathCharacter(c) || c == '/' || c == '?'; };
    if (rest.starts_with('?')) {
        rest.remove_prefix(1);
        // Only "#" ends the query; a further "?" belongs to it. A bare "?" stores an empty query
        // rather than none, which lets text() write it back.
        const std::string_view query = rest.substr(0, rest.find('#'));
        if (!isEscapedText(query, isQueryCharacter)) {
            return std::nullopt;
        }
        url.query = std::string(query);
        rest.remove_prefix(query.size());
    }
    // By now `rest` is empty or starts with "#". A second "#" is not an allowed fragment character
    // and makes the parse fail.
    if (rest.starts_with('#')) {
        rest.remove_prefix(1);
        if (!isEscapedText(rest, isQueryCharacter)) {
            return std::nullopt;
        }
        url.fragment = std::string(rest);
    }
    return url;
}

// Built from `authority` alone; `userInfo`, `host` and `port` are not read, so changing one of
// them does not change the text. A component that is present but empty still writes its delimiter.
std::string Url::text() const {
    std::string result;
    if (scheme) {
        result += *scheme + ":";
    }
    if (authority) {
        result += "//" + *authority;
    }
    result += path;
    if (query) {
        result += "?" + *query;
    }
    if (fragment) {
        result += "#" + *fragment;
    }
    return result;
}

bool Url::isWebLink(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Refused before escaping, since an escaped space or control character would pass the
        // parse below.
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
        // "%41" is copied as it stands, while a lone "%" becomes "%25".
        const bool wellFormedEscape = byte == '%' && i + 2 < text.size() &&
                                      isHexDigit(text[i + 1]) && isHexDigit(text[i + 2]);
        if (byte >= 0x80 ||
            std::string_view("\"<>\\^`{|}").find(text[i]) != std::string_view::npos ||
            (byte == '%' && !wellFormedEscape)) {
            appendEscape(escaped, byte);
        } else {
            escaped.push_back(text[i]);
        }
    }
    const std::optional<Url> url = parse(escaped);
    if (!url || !url->scheme || !url->hasHost()) {
        return false;
    }
    const std::string scheme = text::lowercased(*url->scheme);
    return scheme == "http" || scheme == "https";
}

bool Url::isUnencryptedRemote(std::string_view text) {
    const std::optional<Url> url = parse(text::trimmed(text));
    // Text that does not parse, or that lacks a scheme or host, also gives false, so false alone
    // does not mean that the address is encrypted.
    if (!url || !url->scheme || !url->hasHost() || text::lowercased(*url->scheme) != "http") {
        return false;
    }
    std::string host = text::lowercased(url->host);
    // A final dot only marks a fully qualified name, so "localhost." is compared as "localhost".
    if (host.ends_with('.')) {
        host.pop_back();
    }
    // The dot in the suffix matters: "a.localhost" matches but "mylocalhost" does not.
    if (host == "localhost" || host.ends_with(".localhost")) {
        return false;
    }
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) != 127;
    }
    in6_addr v6{};
    if (host.size() > 2 && host.front() == '[' && host.back() == ']' &&
        ::inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1) {
        const bool mappedLoopback = IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
        return !IN6_IS_ADDR_LOOPBACK(&v6) && !mappedLoopback;
    }
    // Other names count as remote without a lookup, even if they would resolve to this machine.
    return true;
}

std::optional<std::string> Url::decodedPath() const {
    return percentDecoded(path);
}

std::vector<UrlQueryItem> Url::queryItems() const {
    std::vector<UrlQueryItem> items;
    // Splitting an empty query would produce one item with an empty name, so "?" alone is answered
    // here.
    if (!query || query->empty()) {
        return items;
    }
    const std::string_view all = *query;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = all.find('&', start);
        // Splitting comes before decoding, so escaped separators stay data: "a=1%262&b" gives "a"
        // with the value "1&2", then "b" with no value. An empty piece, as in "a&&b", becomes an
        // item with an empty name.
        const std::string_view piece = all.substr(start, end - start);
        const std::size_t equals = piece.find('=');
        UrlQueryItem item{decodedQueryPart(piece.substr(0, equals)), std::nullopt};
        if (equals != std::string_view::npos) {
            item.value = decodedQueryPart(piece.substr(equals + 1));
        }
        items.push_back(std::move(item));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return items;
}

std::optional<std::string> Url::percentDecoded(std::string_view text) {
    // The predicate accepts every character, so only the form of the escapes is checked here;
    // unescaped non-ASCII bytes pass on to the UTF-8 check.
    if (!isEscapedText(text, [](char) { return true; })) {
        return std::nullopt;
    }
    std::string bytes = decodeEscapes(text);
    if (!text::isValidUtf8(bytes)) {
        return std::nullopt;
    }
    return bytes;
}

// Works byte by byte, so "é" becomes "%C3%A9". A "%" in the input is escaped too unless
// `alsoAllowed` holds it: text that is already encoded gets encoded twice, "%41" becoming "%2541".
std::string Url::percentEncoded(std::string_view text, std::string_view alsoAllowed) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (isUnreserved(c) || alsoAllowed.find(c) != std::string_view::npos) {
            result.push_back(c);
        } else {
            appendEscape(result, static_cast<unsigned char>(c));
        }
    }
    return result;
}

} // namespace tovrin
