#pragma once

#include "core/base/CoreError.hpp"

#include <chrono>
#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin {

struct HttpHeader {
    std::string name;
    std::string value;

    bool operator==(const HttpHeader&) const = default;
};

// User name and password for HTTP Basic authentication. They are sent only
// to the host, port and scheme of the request's URL, never to another one
// that a redirect points at.
struct HttpBasicCredentials {
    std::string username;
    std::string password;

    bool operator==(const HttpBasicCredentials&) const = default;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url{};
    // Sent after the client's own headers, in this order.
    std::vector<HttpHeader> headers{};
    // Bytes of the body; none sends no body at all.
    std::optional<std::string> body{};
    std::optional<HttpBasicCredentials> basicCredentials{};
    // Bounds the whole request: connecting, sending, every redirect and
    // reading the answer.
    std::chrono::milliseconds timeout = std::chrono::seconds(30);
    // The most body bytes the answer may bring; a longer one is refused
    // while it arrives, so that a server cannot make the client buffer
    // without end.
    std::size_t maxBodySize = 1024 * 1024;
};

struct HttpResponse {
    int statusCode = 0;
    // The headers of the final answer (after redirects), as sent.
    std::vector<HttpHeader> headers;
    std::string body;

    // The first header of that name, looked up ignoring case, with its value
    // exactly as the server sent it (leading and trailing blanks removed).
    std::optional<std::string> header(std::string_view name) const;
};

// A request that got no HTTP answer. `description()` is a short Chinese text
// of the cause, followed by the transport library's detail where there is one.
class HttpTransportError : public CoreError {
public:
    enum class Kind {
        invalidRequest,    // not an http or https URL with a host, or a malformed header
        unsupportedScheme, // a redirect to anything but http or https
        insecureRedirect,  // a redirect from https to plain http; the detail is its host
        timedOut,
        cancelled,
        connectionFailed, // name resolution, connecting, a connection dropped
        tlsFailure,       // handshake failed or the certificate was not trusted
        tooManyRedirects,
        bodyTooLarge,    // more than the request's maxBodySize
        headersTooLarge, // a header block no HTTP server sends
        other,
    };

    HttpTransportError(Kind kind, std::string detail);

    Kind kind() const { return kind_; }
    std::string description() const override;

private:
    Kind kind_;
    std::string detail_;
};

// One small HTTP client on libcurl, shared by the WebDAV sync and the chat
// client. Every call is one independent request; calls are safe from any
// thread. Only http and https are spoken, also after redirects (up to 10);
// a request that starts on https follows https redirects only, and TLS
// certificates and host names are always verified. A redirected request
// keeps its method and body, except that POST follows the usual rule (GET
// after 301, 302 and 303).
namespace HttpClient {

// Sends the request and waits for the whole answer. Any status code is an
// answer; only a request that got none throws. A stop requested on `stop`
// aborts the transfer at once, wherever it is, with `Kind::cancelled`.
HttpResponse send(const HttpRequest& request, std::stop_token stop = {});

} // namespace HttpClient

} // namespace tovrin
