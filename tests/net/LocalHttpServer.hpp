#pragma once

#include "core/net/HttpClient.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace tovrin::testing {

// A tiny HTTP/1.1 server on 127.0.0.1 for client tests: it records every
// request and answers each with the bytes its handler returns, or holds the
// connection open without answering when the handler returns nothing. One
// request per connection, handled one after the other. Given a TLS context
// (TestCertificates::serverContext) it speaks https instead.
class LocalHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;
        std::vector<HttpHeader> headers;
        std::string body;

        std::optional<std::string> header(std::string_view name) const;
    };
    using Handler = std::function<std::optional<std::string>(const Request&)>;

    explicit LocalHttpServer(Handler handler, std::shared_ptr<SSL_CTX> tls = nullptr);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" (https with TLS) followed by `path`; another
    // host name for the same listener when given.
    std::string url(std::string_view path = "/", std::string_view host = "127.0.0.1") const;
    std::vector<Request> requests() const;

    // A complete answer with Content-Length and "Connection: close".
    static std::string answer(int status, const std::vector<HttpHeader>& headers = {},
                              const std::string& body = "");

private:
    class Connection;

    void run();
    void serve(std::unique_ptr<Connection> connection);

    Handler handler_;
    std::shared_ptr<SSL_CTX> tls_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<std::unique_ptr<Connection>> held_;
    std::thread thread_;
};

} // namespace tovrin::testing
