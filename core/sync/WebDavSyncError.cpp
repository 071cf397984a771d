#include "core/sync/WebDavSyncError.hpp"

namespace tovrin {

namespace {

// A URL may carry a password in its user information ("user:password@");
// the text shown and stored in lastError keeps the user name only. A URL
// that reaches this text did not parse, so its password may hold "/", "?",
// "#" or "@" as typed: the user information runs to the last "@" before the
// first "/", "?" or "#" that follows an "@".
std::string withoutPassword(const std::string& url) {
    const auto schemeEnd = url.find("://");
    const auto start = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const auto firstAt = url.find('@', start);
    if (firstAt == std::string::npos) {
        return url;
    }
    const auto authorityEnd = url.find_first_of("/?#", firstAt);
    const auto at =
        url.rfind('@', authorityEnd == std::string::npos ? std::string::npos : authorityEnd - 1);
    const auto colon = url.find(':', start);
    if (colon == std::string::npos || colon > at) {
        return url;
    }
    std::string masked = url;
    masked.replace(colon + 1, at - colon - 1, "***");
    return masked;
}

} // namespace

WebDavSyncError::WebDavSyncError(Kind kind, int statusCode, std::string detail)
    : kind_(kind), statusCode_(statusCode), detail_(std::move(detail)) {}

WebDavSyncError WebDavSyncError::invalidURL(std::string url) {
    return {Kind::invalidURL, 0, std::move(url)};
}

WebDavSyncError WebDavSyncError::httpError(int statusCode, std::string bodyExcerpt) {
    return {Kind::httpError, statusCode, std::move(bodyExcerpt)};
}

WebDavSyncError WebDavSyncError::networkError(std::string cause) {
    return {Kind::networkError, 0, std::move(cause)};
}

WebDavSyncError WebDavSyncError::invalidRemoteVault(std::string cause) {
    return {Kind::invalidRemoteVault, 0, std::move(cause)};
}

WebDavSyncError WebDavSyncError::notConfigured() {
    return {Kind::notConfigured, 0, {}};
}

WebDavSyncError WebDavSyncError::conflictRetryExhausted() {
    return {Kind::conflictRetryExhausted, 0, {}};
}

std::string WebDavSyncError::description() const {
    switch (kind_) {
    case Kind::invalidURL:
        return "无效的 WebDAV 地址：" + withoutPassword(detail_);
    case Kind::httpError:
        return "WebDAV HTTP " + std::to_string(statusCode_) +
               (detail_.empty() ? std::string() : ": " + detail_);
    case Kind::networkError:
        return "WebDAV 网络错误：" + detail_;
    case Kind::invalidRemoteVault:
        return "远端加密快照解析失败：" + detail_;
    case Kind::notConfigured:
        return "WebDAV 同步未配置（需要地址与加密口令）";
    case Kind::conflictRetryExhausted:
        return "WebDAV 并发写入冲突，重试后仍失败";
    }
    return {};
}

} // namespace tovrin
