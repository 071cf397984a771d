#pragma once

namespace tovrin {

// The outcome of one WebDAV upload that raised no error: exactly one of
// `stored` and `conflict` is true.
struct WebDavUploadOutcome {
    bool stored = false;   // the PUT was answered with a 2xx status
    bool created = false;  // that status was 201
    bool conflict = false; // the PUT was answered with 412

    bool operator==(const WebDavUploadOutcome&) const = default;
};

} // namespace tovrin
