#pragma once

#include "core/base/Date.hpp"
#include "core/base/Json.hpp"

#include <string>

namespace tovrin {

// What one sync did. Counts are of the local vault as committed.
struct WebDavSyncResult {
    std::string mode; // "now", "pull" or "push"
    int totpCount = 0;
    int secretCount = 0;
    int imapAccountCount = 0;
    bool uploaded = false;      // a snapshot was stored on the server
    bool downloaded = false;    // a remote vault was fetched and decoded
    bool remoteCreated = false; // the upload was answered 201, or no remote vault was found
    Date syncedAt;              // the sync's reference time, also written to lastSyncAt

    bool operator==(const WebDavSyncResult&) const = default;
};

template <> struct json::Codec<WebDavSyncResult> {
    static WebDavSyncResult decode(const Value& value);
    static void encode(Writer& writer, const WebDavSyncResult& result);
};

} // namespace tovrin
