#pragma once

#include "core/base/Json.hpp"

#include <optional>
#include <string>

namespace tovrin {

// What the connection test of the sync settings page found.
struct WebDavTestResult {
    // The server was reached and the remote file is absent, empty, or opens
    // and decodes with the passphrase.
    bool ok = false;
    // The HTTP status of the GET; none when no HTTP answer came.
    std::optional<int> statusCode;
    // The GET answered with a 2xx status.
    bool remoteExists = false;
    // The failure's description; none when `ok`.
    std::optional<std::string> error;

    bool operator==(const WebDavTestResult&) const = default;
};

template <> struct json::Codec<WebDavTestResult> {
    static WebDavTestResult decode(const Value& value);
    static void encode(Writer& writer, const WebDavTestResult& result);
};

} // namespace tovrin
