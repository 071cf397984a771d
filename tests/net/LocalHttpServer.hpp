#pragma once

#include "core/net/HttpClient.hpp"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tovrin::testing {

// A tiny HTTP/1.1 server on 127.0.0.1 for client tests: it records every
// request and answers each with the bytes its handler returns, or holds the
// connection open without answering when the handler returns nothing. One
// request per connection, handled one after the other.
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

    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string url(std::string_view path = "/") const;
    std::vector<Request> requests() const;

    // A complete answer with Content-Length and "Connection: close".
    static std::string answer(int status, const std::vector<HttpHeader>& headers = {},
                              const std::string& body = "");

private:
    void run();
    void serve(int connection);

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<int> held_;
    std::thread thread_;
};

} // namespace tovrin::testing
