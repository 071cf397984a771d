#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin {

// One name=value item of a URL's query, percent-decoded. An item written
// without "=" has no value.
struct UrlQueryItem {
    std::string name;
    std::optional<std::string> value;
    bool operator==(const UrlQueryItem&) const = default;
};

// The components of an RFC 3986 URI reference, exactly as written: nothing is
// decoded, lower-cased or normalised (no dot-segment removal, no default path),
// so text() gives back the parsed text. Callers compare schemes and hosts
// case-insensitively themselves.
struct Url {
    std::optional<std::string> scheme;    // without the ":"
    std::optional<std::string> authority; // without the "//"; present when "//" was written
    std::optional<std::string> userInfo;  // without the "@"
    std::string host;                     // "[...]" kept for IP literals; empty when none
    std::optional<std::string> port;      // digits as written; may be empty ("host:")
    std::string path;
    std::optional<std::string> query;    // without the "?"
    std::optional<std::string> fragment; // without the "#"

    // Nothing when the text is not a URI reference: a character outside the
    // URI character set (a raw space, a non-ASCII byte, "|", ...), a "%" not
    // followed by two hexadecimal digits, a malformed scheme, authority, IP
    // literal or port, or a relative reference whose first segment holds ":".
    static std::optional<Url> parse(std::string_view text);

    std::string text() const;
    bool hasHost() const { return !host.empty(); }

    // True for an absolute http or https URL with a host: the only links
    // from mail or from a model that are offered for opening. Characters that
    // links in mail carry unescaped (non-ASCII letters, "|", "{", a lone "%")
    // are read as if percent-encoded; white space and control characters
    // make the text no link.
    static bool isWebLink(std::string_view text);

    // True for a plain http URL (white space around it allowed) whose host is
    // not this machine: neither "localhost" nor a name under it, nor a
    // loopback address (127.0.0.0/8, ::1). A password or key sent there
    // crosses the network unencrypted.
    static bool isUnencryptedRemote(std::string_view text);

    // The path percent-decoded (nothing when the bytes are not UTF-8).
    std::optional<std::string> decodedPath() const;

    // The query split at "&", each piece split at its first "=", both halves
    // percent-decoded ("+" stays "+"). No query gives no items. Escapes that
    // do not form UTF-8 are read with U+FFFD in place of the bad bytes.
    std::vector<UrlQueryItem> queryItems() const;

    // "%" with two hexadecimal digits stands for one byte, and the bytes must
    // form UTF-8; otherwise nothing.
    static std::optional<std::string> percentDecoded(std::string_view text);

    // Every byte outside the unreserved set (letters, digits, "-._~") and
    // outside `alsoAllowed` is written as "%" and two upper-case hex digits.
    static std::string percentEncoded(std::string_view text, std::string_view alsoAllowed = {});

    bool operator==(const Url&) const = default;
};

} // namespace tovrin
