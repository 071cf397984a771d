#include "core/sync/WebDavSyncError.hpp"

namespace tovrin {

namespace {

// A URL may carry a password in its user information ("user:password@");
// the text shown and stored in lastError keeps the user name only.
std::string withoutPassword(const std::string& url) {
    const auto schemeEnd = url.find("://");
    const auto authorityStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const auto authorityEnd = url.find_first_of("/?#", authorityStart);
    const std::string_view authority = std::string_view(url).substr(
        authorityStart,
        authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
    const auto at = authority.rfind('@');
    if (at == std::string_view::npos) {
        return url;
    }
    const auto colon = authority.substr(0, at).find(':');
    if (colon == std::string_view::npos) {
        return url;
    }
    std::string masked = url;
    masked.replace(authorityStart + colon + 1, at - colon - 1, "***");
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
