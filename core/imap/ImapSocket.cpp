/*
 * Gives blocking calls with a time limit on top of asynchronous socket operations. open, send and
 * receive each pass through guarded, which refuses a connection already given up, and State::run,
 * which posts the work to the connection's own thread and waits on a future for its result. Since
 * a caller may stop waiting while an operation is still pending, what the operation uses is held
 * by shared pointers or by objects that outlive the thread. A time-out closes the socket for good.
 */
#include "core/imap/ImapSocket.hpp"

#include "core/imap/ImapError.hpp"

// 1 in the TLS module's build.
#ifndef TOVRIN_IMAP_TLS
#define TOVRIN_IMAP_TLS 0
#endif

#include <asio.hpp>
#if TOVRIN_IMAP_TLS
#include <asio/ssl.hpp>
#endif
#include <future>
#include <optional>
#include <pthread.h>
#include <thread>

namespace tovrin {
namespace {

using Deadline = std::chrono::steady_clock::time_point;
using asio::ip::tcp;

std::exception_ptr connectionFailure(const std::string& detail) {
    return std::make_exception_ptr(ImapError::connectionFailed(detail));
}

// Waits for `future` until `deadline`; a wait that runs out is a time-out,
// whatever the pending operation does afterwards.
template <typename T> T awaitUntil(std::future<T>& future, Deadline deadline) {
    if (future.wait_until(deadline) != std::future_status::ready) {
        throw ImapError::timeout();
    }
    // Returns the value, or rethrows here the exception the other thread stored in the promise.
    return future.get();
}

// Name resolution blocks inside the system resolver, which cannot be
// cancelled; it runs on a thread of its own that is left behind when the
// deadline passes, so the wait still ends on time.
std::vector<tcp::endpoint> resolve(const std::string& host, std::uint16_t port, Deadline deadline) {
    // The promise is shared, and host and port are copied into the thread, so a lookup that ends
    // after the caller has timed out still writes to live memory; its result is then dropped.
    auto promise = std::make_shared<std::promise<std::vector<tcp::endpoint>>>();
    auto future = promise->get_future();
    std::thread([promise, host, port] {
        asio::io_context context;
        tcp::resolver resolver(context);
        asio::error_code error;
        const auto results = resolver.resolve(host, std::to_string(port), error);
        if (error) {
            promise->set_exception(connectionFailure(error.message()));
            return;
        }
        std::vector<tcp::endpoint> endpoints;
        for (const auto& entry : results) {
            endpoints.push_back(entry.endpoint());
        }
        if (endpoints.empty()) {
            promise->set_exception(connectionFailure("Host not found"));
            return;
        }
        promise->set_value(std::move(endpoints));
    }).detach();
    return awaitUntil(future, deadline);
}

} // namespace

// Everything the connection's thread works on. The order of the members matters: stream refers to
// socket and is built from tls, so being declared after both it is destroyed before them. The
// thread must be joined before a State is destroyed.
struct ImapSocket::State {
    asio::io_context context;
    // Keeps context.run() from returning while no operation is pending, such as between two
    // commands.
    asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
    tcp::socket socket{context};
#if TOVRIN_IMAP_TLS
    std::optional<asio::ssl::context> tls;
    std::optional<asio::ssl::stream<tcp::socket&>> stream;
#endif
    std::thread thread;

    // Runs on the connection's thread, where pending operations then complete with an error. The
    // error-code overload keeps a second close, after a time-out and again in the destructor, from
    // throwing.
    void close() {
        asio::error_code ignored;
        socket.close(ignored);
    }

    // Runs `operation` on the connection's thread; it completes the promise
    // once. The caller waits for the result until `deadline`.
    template <typename T, typename Operation> T run(Operation operation, Deadline deadline) {
        auto promise = std::make_shared<std::promise<T>>();
        auto future = promise->get_future();
        asio::post(context, [promise, operation = std::move(operation)]() mutable {
            operation(std::move(promise));
        });
        return awaitUntil(future, deadline);
    }

    // What the connection reads and writes: the TLS stream, which exists
    // from the handshake on.
#if TOVRIN_IMAP_TLS
    bool ready() const {
        // stream is emplaced only in startTls, so a send or receive before open is refused instead
        // of dereferencing an empty optional.
        return stream.has_value();
    }
    auto& transport() {
        return *stream;
    }
#else
    bool ready() const {
        return true;
    }
    auto& transport() {
        return socket;
    }
#endif

    std::string failureText(const asio::error_code& error) {
        std::string text = error.message();
#if TOVRIN_IMAP_TLS
        if (stream && error.category() == asio::error::get_ssl_category()) {
            // "certificate verify failed" alone does not say what was wrong.
            const long result = SSL_get_verify_result(stream->native_handle());
            if (result != X509_V_OK) {
                text += ": ";
                text += X509_verify_cert_error_string(result);
            }
        }
#endif
        return text;
    }

    // The socket is connected: over TLS the handshake follows, else the
    // connection is open.
    void connected(const std::string& host, std::shared_ptr<std::promise<void>> promise) {
#if TOVRIN_IMAP_TLS
        startTls(host, std::move(promise));
#else
        static_cast<void>(host);
        promise->set_value();
#endif
    }

#if TOVRIN_IMAP_TLS

    // Runs on the connection's thread once the TCP connection stands. The stream takes over the
    // context's settings when it is made, so the context is set up first; the name check must be
    // in place before the handshake starts.
    void startTls(const std::string& host, std::shared_ptr<std::promise<void>> promise) {
        asio::error_code error;
        tls.emplace(asio::ssl::context::tls_client);
        tls->set_default_verify_paths(error);
        if (error) {
            promise->set_exception(connectionFailure(error.message()));
            return;
        }
        // By default an OpenSSL client lets the handshake succeed although the certificate fails
        // verification; this setting makes it fail.
        tls->set_verify_mode(asio::ssl::verify_peer);
        stream.emplace(socket, *tls);
        SSL* ssl = stream->native_handle();
        // Parsing serves only as a test: a host that is an IP address is compared with the
        // addresses in the certificate, while any other host is sent as SNI and checked as a DNS
        // name.
        asio::ip::make_address(host, error);
        const bool isAddress = !error;
        const bool checked =
            isAddress ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) == 1
                      : SSL_set_tlsext_host_name(ssl, host.c_str()) == 1 &&
                            SSL_set1_host(ssl, host.c_str()) == 1;
        // Without a name to check, a valid certificate for a different host would pass, so the
        // connection fails here.
        if (!checked) {
            promise->set_exception(connectionFailure("无法设置 TLS 主机名校验"));
            return;
        }
        stream->async_handshake(asio::ssl::stream_base::client,
                                [this, promise](const asio::error_code& handshakeError) {
                                    if (handshakeError) {
                                        promise->set_exception(
                                            connectionFailure(failureText(handshakeError)));
                                    } else {
                                        promise->set_value();
                                    }
                                });
    }
#endif
};

ImapSocket::ImapSocket(std::string host, std::uint16_t port, std::chrono::nanoseconds timeout)
    : host_(std::move(host)), port_(port), timeout_(timeout), state_(std::make_unique<State>()) {
    // The thread gets a plain pointer to the State, which stays valid because the destructor joins
    // the thread before state_ is released.
    state_->thread = std::thread([state = state_.get()] {
        pthread_setname_np(pthread_self(), "tovrin.imap");
        state->context.run();
    });
}

ImapSocket::~ImapSocket() {
    // Closing ends every pending operation; their completions run and the
    // thread ends once nothing is left to do.
    asio::post(state_->context, [state = state_.get()] { state->close(); });
    // While the work guard exists run() does not return, so joining before this reset would never
    // end.
    state_->work.reset();
    state_->thread.join();
}

// Only a time-out sets closed_; other failures pass through and leave it as it was. closed_ is
// touched on the calling thread alone and has no lock, so calls on one socket must not overlap.
template <typename Wait> auto ImapSocket::guarded(Wait wait) {
    if (closed_) {
        throw ImapError::connectionFailed("连接已断开");
    }
    try {
        return wait();
    } catch (const ImapError& error) {
        if (error.kind() == ImapError::Kind::timeout) {
            closed_ = true;
            asio::post(state_->context, [state = state_.get()] { state->close(); });
        }
        throw;
    }
}

void ImapSocket::open() {
    // One deadline covers lookup, connection and handshake: with a timeout of 30 seconds, a lookup
    // that takes 12 leaves 18 for the rest.
    const Deadline deadline = std::chrono::steady_clock::now() + timeout_;
    guarded([&] {
        std::vector<tcp::endpoint> endpoints;
        asio::error_code notAddress;
        const auto address = asio::ip::make_address(host_, notAddress);
        if (!notAddress) {
            endpoints.emplace_back(address, port_);
        } else {
            endpoints = resolve(host_, port_, deadline);
        }
        state_->run<void>(
            [this, endpoints](std::shared_ptr<std::promise<void>> promise) {
                asio::async_connect(
                    state_->socket, endpoints,
                    [this, promise](const asio::error_code& error, const tcp::endpoint&) {
                        if (error) {
                            promise->set_exception(connectionFailure(error.message()));
                            return;
                        }
                        state_->connected(host_, promise);
                    });
            },
            deadline);
    });
}

void ImapSocket::send(std::string_view bytes) {
    // The view's bytes belong to the caller, who may free them after a time-out while the write is
    // still pending; the write uses this copy, kept alive by done.
    auto data = std::make_shared<std::string>(bytes);
    guarded([&] {
        state_->run<void>(
            [this, data](std::shared_ptr<std::promise<void>> promise) {
                auto done = [this, data, promise](const asio::error_code& error, std::size_t) {
                    if (error) {
                        promise->set_exception(connectionFailure(state_->failureText(error)));
                    } else {
                        promise->set_value();
                    }
                };
                if (!state_->ready()) {
                    promise->set_exception(connectionFailure("连接未建立"));
                    return;
                }
                asio::async_write(state_->transport(), asio::buffer(*data), done);
            },
            std::chrono::steady_clock::now() + timeout_);
    });
}

void ImapSocket::receive(std::vector<std::uint8_t>& buffer) {
    using Chunk = std::vector<std::uint8_t>;
    const Chunk chunk = guarded([&] {
        return state_->run<Chunk>(
            [this](std::shared_ptr<std::promise<Chunk>> promise) {
                // The read fills storage of its own, not the caller's buffer, which may be gone
                // when a late completion arrives.
                auto storage = std::make_shared<Chunk>(65536);
                auto done = [this, storage, promise](const asio::error_code& error,
                                                     std::size_t received) {
                    bool ended = error == asio::error::eof;
#if TOVRIN_IMAP_TLS
                    // A peer that closes without TLS's close_notify.
                    ended = ended || error == asio::ssl::error::stream_truncated;
#endif
                    // An end of stream fails the call only when it brought no bytes; with some,
                    // they are delivered first and the close shows up on the next call.
                    if (ended && received == 0) {
                        promise->set_exception(connectionFailure("服务器提前关闭连接"));
                    } else if (error && !ended) {
                        promise->set_exception(connectionFailure(state_->failureText(error)));
                    } else if (received == 0) {
                        promise->set_exception(connectionFailure("未收到数据"));
                    } else {
                        storage->resize(received);
                        promise->set_value(std::move(*storage));
                    }
                };
                if (!state_->ready()) {
                    promise->set_exception(connectionFailure("连接未建立"));
                    return;
                }
                state_->transport().async_read_some(asio::buffer(*storage), done);
            },
            std::chrono::steady_clock::now() + timeout_);
    });
    buffer.insert(buffer.end(), chunk.begin(), chunk.end());
}

} // namespace tovrin
