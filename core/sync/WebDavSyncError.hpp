#pragma once

#include "core/base/CoreError.hpp"

#include <string>

namespace tovrin {

// The failures of the WebDAV transport and sync. The description is the text
// the sync records in `lastError` and the settings page shows.
class WebDavSyncError : public CoreError {
public:
    enum class Kind {
        invalidURL,             // detail: the configured URL
        httpError,              // statusCode, detail: body excerpt
        networkError,           // detail: the cause
        invalidRemoteVault,     // detail: the cause
        notConfigured,          // no detail
        conflictRetryExhausted, // no detail
    };

    static WebDavSyncError invalidURL(std::string url);
    static WebDavSyncError httpError(int statusCode, std::string bodyExcerpt);
    static WebDavSyncError networkError(std::string cause);
    static WebDavSyncError invalidRemoteVault(std::string cause);
    static WebDavSyncError notConfigured();
    static WebDavSyncError conflictRetryExhausted();

    Kind kind() const { return kind_; }
    int statusCode() const { return statusCode_; }
    const std::string& detail() const { return detail_; }
    std::string description() const override;

    bool operator==(const WebDavSyncError& other) const {
        return kind_ == other.kind_ && statusCode_ == other.statusCode_ && detail_ == other.detail_;
    }

private:
    WebDavSyncError(Kind kind, int statusCode, std::string detail);

    Kind kind_;
    int statusCode_;
    std::string detail_;
};

} // namespace tovrin
