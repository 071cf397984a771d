#pragma once

#include "core/base/Date.hpp"
#include "core/base/Json.hpp"
#include "core/base/Url.hpp"

#include <optional>
#include <string>

namespace tovrin {

// WebDAV sync settings and the outcome of the last sync.
struct WebDavSyncConfig {
    bool enabled = false;   // automatic sync after saves
    std::string url{};      // the remote file, or a folder when it ends in "/"
    std::string username{}; // HTTP Basic authentication
    std::string password{};
    std::string passphrase{}; // seals the remote file
    bool autoSyncOnSave = true;
    std::optional<Date> lastSyncAt{}; // last successful sync
    std::optional<std::string> lastError{};

    // Url and username trimmed; password and passphrase kept exactly.
    static WebDavSyncConfig make(WebDavSyncConfig fields);

    // The remote vault file: the trimmed url, with "vault.tvk" appended when
    // it ends in "/", when that is an http or https URL with a host.
    std::optional<Url> remoteVaultURL() const;

    // A usable remote URL and a passphrase that is not blank. Whether sync
    // is enabled, and the login, are not consulted: a server may need none.
    bool isConfigured() const;

    bool operator==(const WebDavSyncConfig&) const = default;
};

// Every key is optional; url and username are trimmed on reading.
template <> struct json::Codec<WebDavSyncConfig> {
    static WebDavSyncConfig decode(const Value& value);
    static bool matches(const Value& value, const WebDavSyncConfig& expected);
    static void encode(Writer& writer, const WebDavSyncConfig& config);
};

} // namespace tovrin
