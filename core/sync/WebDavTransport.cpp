// The HTTP side of the WebDAV sync: reading and writing the remote file and
// the connection test.

#include "core/base/Text.hpp"
#include "core/base/Url.hpp"
#include "core/base/Wipe.hpp"
#include "core/sync/WebDavSyncService.hpp"

namespace tovrin::WebDavSyncService {

namespace {

// Counted in bytes, not characters, so the cut can fall inside a multi-byte character.
constexpr std::size_t excerptLength = 200;

// Both ends are included. A redirect status such as 302 that reaches this code counts as a
// failure.
bool isSuccess(int status) {
    return status >= 200 && status <= 299;
}

WebDavSyncError httpErrorOf(const HttpResponse& response) {
    return WebDavSyncError::httpError(response.statusCode, bodyExcerpt(response.body));
}

// A view of the same memory, not a copy: it is valid only as long as `text` is.
VaultCrypto::ByteView bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Opens and decodes a remote file's body; either step's failure becomes
// invalidRemoteVault with that step's own description.
VaultData openRemote(std::string_view body, std::string_view passphrase) {
    try {
        // The decrypted bytes stay inside this scope whether decoding succeeds or throws, and the
        // decoder reads them through a view, so no second plaintext buffer is made here.
        const Wiped<VaultCrypto::Bytes> plaintext{
            VaultCrypto::openWithPassphrase(bytesOf(body), passphrase)};
        return json::decodeDocument<VaultData>(std::string_view(
            reinterpret_cast<const char*>(plaintext.value.data()), plaintext.value.size()));
    } catch (const CoreError& error) {
        // The conversion matters to `testConnection`, which catches only WebDavSyncError around
        // this call.
        throw WebDavSyncError::invalidRemoteVault(error.description());
    }
}

// The URL without its last path component, or nothing when that would be the
// server root (or the URL itself): a missing root cannot be created.
std::optional<std::string> parentCollection(const std::string& url) {
    // Works on the path alone: "/dav/vault.bin" gives "/dav/", while "/vault.bin" gives "/", which
    // is the root and so becomes nothing.
    std::optional<Url> parent = Url::parse(url);
    if (!parent) {
        return std::nullopt;
    }
    std::string path = parent->path;
    // Without this, "/dav/sub/" would yield itself as its parent; with it the result is "/dav/".
    // The size check leaves a bare "/" alone.
    if (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const auto slash = path.rfind('/');
    // The `+ 1` keeps the final slash, so the result still names a collection.
    path = slash == std::string::npos ? "/" : path.substr(0, slash + 1);
    parent->path = path;
    const std::string text = parent->text();
    if (path == "/" || text == url) {
        return std::nullopt;
    }
    return text;
}

// Sorts a PUT's answer into stored, conflict or exception. `upload` passes it the answer that is
// final, either the first or the repeated one.
WebDavUploadOutcome judgedUpload(const HttpResponse& response) {
    if (isSuccess(response.statusCode)) {
        return {.stored = true, .created = response.statusCode == 201, .conflict = false};
    }
    // 412 means the If-Match condition failed: the remote file is no longer the one the ETag was
    // taken from. It is returned, not thrown, so that the caller can tell it from an error.
    if (response.statusCode == 412) {
        return {.stored = false, .created = false, .conflict = true};
    }
    throw httpErrorOf(response);
}

} // namespace

std::string bodyExcerpt(std::string_view body) {
    // `substr` stops at the end of a shorter body, so no length check is needed.
    const std::string_view head = body.substr(0, excerptLength);
    if (!text::isValidUtf8(head)) {
        return {};
    }
    return text::trimmed(head);
}

HttpResponse performRequest(std::string_view method, const std::string& url,
                            const WebDavSyncConfig& config, std::optional<std::string> body,
                            const std::map<std::string, std::string>& headers,
                            std::stop_token stop) {
    HttpRequest request{.method = std::string(method),
                        .url = url,
                        .headers = {{"User-Agent", std::string(userAgent)}},
                        .body = std::move(body),
                        .timeout = requestTimeout,
                        .maxBodySize = maxAnswerSize};
    // One filled field is enough to send both; a password with an empty user name is still sent.
    if (!config.username.empty() || !config.password.empty()) {
        request.basicCredentials = HttpBasicCredentials{config.username, config.password};
    }
    // Appended after User-Agent without replacing it, in the map's order, which is sorted by name.
    for (const auto& [name, value] : headers) {
        request.headers.push_back({name, value});
    }
    try {
        return HttpClient::send(request, stop);
    } catch (const HttpTransportError& error) {
        // Only transport failures are converted; a status such as 500 is returned above as a
        // normal response.
        throw WebDavSyncError::networkError(error.description());
    }
}

RemoteVault fetchRemote(const std::string& url, const WebDavSyncConfig& config,
                        std::string_view passphrase, std::stop_token stop) {
    const HttpResponse response = performRequest("GET", url, config, std::nullopt, {}, stop);
    if (response.statusCode == 404) {
        return {};
    }
    if (!isSuccess(response.statusCode)) {
        throw httpErrorOf(response);
    }
    // The ETag is kept even when the body is empty, so a later upload can still be made
    // conditional on this exact file.
    RemoteVault remote{.vault = std::nullopt, .etag = response.header("ETag")};
    if (!response.body.empty()) {
        remote.vault = openRemote(response.body, passphrase);
    }
    return remote;
}

WebDavUploadOutcome upload(const std::string& url, VaultCrypto::ByteView data,
                           const WebDavSyncConfig& config, const std::optional<std::string>& etag,
                           std::stop_token stop) {
    std::map<std::string, std::string> headers{{"Content-Type", "application/octet-stream"}};
    if (etag) {
        // Without an ETag, or with a blank one, no condition is sent and the PUT replaces whatever
        // the server holds.
        if (auto trimmedEtag = trimmedNonEmpty(*etag)) {
            headers["If-Match"] = std::move(*trimmedEtag);
        }
    }
    // Kept for the whole function because the PUT may be sent twice; each call of `put` hands a
    // fresh copy to `performRequest`.
    const std::string body(reinterpret_cast<const char*>(data.data()), data.size());
    const auto put = [&] { return performRequest("PUT", url, config, body, headers, stop); };

    const HttpResponse first = put();
    if (first.statusCode != 404 && first.statusCode != 409) {
        return judgedUpload(first);
    }
    // The parent collection is missing (409 from mod_dav, 404 from others).
    const std::optional<std::string> parent = parentCollection(url);
    // There is no collection to create, so the first answer is reported as the error.
    if (!parent) {
        throw httpErrorOf(first);
    }
    try {
        // Any status is ignored, including a refusal because the collection already exists. Only
        // this one level is created; if its own parent is missing too, the repeated PUT fails and
        // is reported.
        performRequest("MKCOL", *parent, config, std::nullopt, {}, stop);
    } catch (const WebDavSyncError&) {
        // Its outcome shows in the answer to the repeated PUT.
    }
    // Sent with the same headers, If-Match included. A second 404 or 409 is thrown as httpError,
    // so there is no loop.
    return judgedUpload(put());
}

WebDavTestResult testConnection(const WebDavSyncConfig& config, std::stop_token stop) {
    const std::optional<Url> url = config.remoteVaultURL();
    if (!url) {
        return {.ok = false,
                .statusCode = std::nullopt,
                .remoteExists = false,
                .error = WebDavSyncError::invalidURL(config.url).description()};
    }
    // A passphrase of nothing but whitespace counts as not configured, and no request is sent.
    const std::optional<std::string> passphrase = trimmedNonEmpty(config.passphrase);
    if (!passphrase) {
        return {.ok = false,
                .statusCode = std::nullopt,
                .remoteExists = false,
                .error = WebDavSyncError::notConfigured().description()};
    }
    HttpResponse response;
    try {
        // The request is made here and not through `fetchRemote`, which does not hand back the
        // status that the result reports.
        response = performRequest("GET", url->text(), config, std::nullopt, {}, stop);
    } catch (const WebDavSyncError& error) {
        return {.ok = false,
                .statusCode = std::nullopt,
                .remoteExists = false,
                .error = error.description()};
    }
    const int status = response.statusCode;
    // An absent file passes the test, as the first upload can create it.
    if (status == 404) {
        return {.ok = true, .statusCode = 404, .remoteExists = false, .error = std::nullopt};
    }
    if (!isSuccess(status)) {
        return {.ok = false,
                .statusCode = status,
                .remoteExists = false,
                .error = httpErrorOf(response).description()};
    }
    if (!response.body.empty()) {
        try {
            // The decoded vault is dropped; the call only proves that the passphrase opens the
            // file and that its content decodes.
            openRemote(response.body, *passphrase);
        } catch (const WebDavSyncError& error) {
            return {.ok = false,
                    .statusCode = status,
                    .remoteExists = true,
                    .error = error.description()};
        }
    }
    // Reached with an empty body as well: the file exists but there is nothing to open.
    return {.ok = true, .statusCode = status, .remoteExists = true, .error = std::nullopt};
}

} // namespace tovrin::WebDavSyncService
