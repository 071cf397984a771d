#pragma once

#include "core/base/Date.hpp"

#include <string>

namespace tovrin {

// One message as the mail side reads it: decoded headers, the bodies, and the
// normalised text that the extractors, the filter and the stored record use.
struct ParsedEmail {
    // The From header, encoded words decoded, trimmed; "" when absent.
    std::string from;
    // Domain of the first address in the lower-cased From text; "" when none.
    std::string senderDomain;
    std::string subject;
    // The Date header as the sender wrote it, or the time of parsing when it
    // is missing or unreadable. It may lie in the future.
    Date receivedAt;
    // Text parts, each trimmed, empty ones dropped, joined by a blank line.
    std::string textBody;
    // HTML parts the same way, as raw HTML.
    std::string htmlBody;
    // Normalised text of the message, at most 8000 characters.
    std::string combinedText;
    // The same text on one line, at most 180 characters.
    std::string preview;

    bool operator==(const ParsedEmail&) const = default;
};

} // namespace tovrin
