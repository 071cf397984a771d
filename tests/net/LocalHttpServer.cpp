/*
 * Serves canned answers from one background thread. The constructor binds a port and starts run(),
 * which accepts a connection, wraps it in a Connection and lets serve() parse, record and answer
 * it before the next is accepted. requests_ is shared with the test's thread and guarded by
 * mutex_; held_ belongs to the server thread until the destructor has joined it.
 */
#include "net/LocalHttpServer.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <csignal>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace tovrin::testing {

namespace {

// Compares header names without regard to case. The casts are needed because tolower is undefined
// for negative char values.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

// One accepted connection, plain or TLS. Reads give up after two seconds of
// silence so that a client that went away never stalls the server.
class LocalHttpServer::Connection {
public:
    Connection(int fd, SSL_CTX* tls) : fd_(fd) {
        if (tls == nullptr) {
            return;
        }
        // A client that hangs up early must not end the test program: unlike
        // send() with MSG_NOSIGNAL, OpenSSL's writes raise SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        // Set before SSL_accept, so the limit also covers the handshake with a client that
        // connects and says nothing.
        timeval wait{2, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ssl_ = SSL_new(tls);
        // A refused certificate ends up here as well, so a failure is only noted; ssl_ stays set
        // for the destructor to free.
        if (ssl_ == nullptr || SSL_set_fd(ssl_, fd_) != 1 || SSL_accept(ssl_) != 1) {
            failed_ = true;
        }
    }
    ~Connection() {
        // SSL_free leaves a descriptor given by SSL_set_fd open, so it is closed separately.
        if (ssl_ != nullptr) {
            SSL_free(ssl_);
        }
        ::close(fd_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool failed() const { return failed_; }

    // Appends at most one chunk of 4096 bytes. Silence, a closed connection and an error all
    // return false.
    bool readMore(std::string& buffer) {
        char chunk[4096];
        // No poll here: OpenSSL may already hold decrypted bytes that the socket no longer shows
        // as readable. SO_RCVTIMEO limits the wait instead.
        if (ssl_ != nullptr) {
            const int count = SSL_read(ssl_, chunk, sizeof chunk);
            if (count <= 0) {
                return false;
            }
            buffer.append(chunk, static_cast<std::size_t>(count));
            return true;
        }
        pollfd waiting{fd_, POLLIN, 0};
        if (poll(&waiting, 1, 2000) <= 0) {
            return false;
        }
        const ssize_t count = ::read(fd_, chunk, sizeof chunk);
        if (count <= 0) {
            return false;
        }
        buffer.append(chunk, static_cast<std::size_t>(count));
        return true;
    }

    void sendAll(const std::string& bytes) {
        std::size_t sent = 0;
        // A single write may take only part of the bytes. SSL_write counts in int, hence the
        // pieces of at most 1 MiB.
        while (sent < bytes.size()) {
            const std::size_t left = bytes.size() - sent;
            const ssize_t count =
                ssl_ != nullptr ? SSL_write(ssl_, bytes.data() + sent,
                                            static_cast<int>(std::min<std::size_t>(left, 1 << 20)))
                                : ::send(fd_, bytes.data() + sent, left, MSG_NOSIGNAL);
            // The client has gone, as it does when it refuses an oversized answer; the rest is
            // dropped.
            if (count <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(count);
        }
        if (ssl_ != nullptr) {
            // Tells the client that the TLS stream ended on purpose and was not cut off.
            SSL_shutdown(ssl_);
        }
    }

private:
    int fd_;
    SSL* ssl_ = nullptr;
    bool failed_ = false;
};

std::optional<std::string> LocalHttpServer::Request::header(std::string_view name) const {
    // The first match wins if a name occurs twice.
    for (const auto& entry : headers) {
        if (sameName(entry.name, name)) {
            return entry.value;
        }
    }
    return std::nullopt;
}

LocalHttpServer::LocalHttpServer(Handler handler, std::shared_ptr<SSL_CTX> tls)
    : handler_(std::move(handler)), tls_(std::move(tls)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port lets the system choose a free one; getsockname then reads back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // Started last, once the listener and port are set. Clients may connect even before the thread
    // runs, since the listening socket queues them.
    thread_ = std::thread([this] { run(); });
}

LocalHttpServer::~LocalHttpServer() {
    stopping_ = true;
    // Must come before held_ is cleared, because serve() adds to it without a lock.
    thread_.join();
    held_.clear();
    ::close(listener_);
}

std::string LocalHttpServer::url(std::string_view path, std::string_view host) const {
    return (tls_ ? "https://" : "http://") + std::string(host) + ":" + std::to_string(port_) +
           std::string(path);
}

std::vector<LocalHttpServer::Request> LocalHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::string LocalHttpServer::answer(int status, const std::vector<HttpHeader>& headers,
                                    const std::string& body) {
    std::string text = "HTTP/1.1 " + std::to_string(status) + " Status\r\n";
    for (const auto& header : headers) {
        text += header.name + ": " + header.value + "\r\n";
    }
    text += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    return text + body;
}

void LocalHttpServer::run() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms limit is how soon an idle server notices stopping_.
        if (poll(&waiting, 1, 20) <= 0) {
            continue;
        }
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection >= 0) {
            serve(std::make_unique<Connection>(connection, tls_.get()));
        }
    }
}

void LocalHttpServer::serve(std::unique_ptr<Connection> connection) {
    if (connection->failed()) {
        return;
    }
    std::string buffer;
    std::size_t end = std::string::npos;
    // Searches the whole buffer each time, so a blank line split between two reads is still found.
    // If the client stops before it, nothing is recorded.
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (!connection->readMore(buffer)) {
            return;
        }
    }
    Request request;
    const std::string head = buffer.substr(0, end);
    std::size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const auto firstSpace = requestLine.find(' ');
    const auto secondSpace = requestLine.find(' ', firstSpace + 1);
    request.method = requestLine.substr(0, firstSpace);
    // For "PUT /final HTTP/1.1" the blanks are at 3 and 10, so the target is the 6 characters from
    // 4.
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    std::size_t contentLength = 0;
    while (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        // On the last line lineEnd is npos; the huge length makes substr stop at the end of head,
        // and the loop then ends.
        const std::string line = head.substr(start, lineEnd - start);
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::string value = line.substr(colon + 1);
        // A value of blanks only, or none, gives npos and is erased to "".
        value.erase(0, value.find_first_not_of(' '));
        request.headers.push_back({line.substr(0, colon), value});
        if (sameName(request.headers.back().name, "Content-Length")) {
            contentLength = std::stoul(value);
        }
    }
    // The last read may have brought part of the body along; the loop fetches what Content-Length
    // still lacks.
    request.body = buffer.substr(end + 4);
    while (request.body.size() < contentLength && connection->readMore(request.body)) {
    }
    {
        // Recorded before the reply, so a client that has its answer finds the request in
        // requests(). The lock is released before the handler runs.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    const std::optional<std::string> reply = handler_(request);
    if (!reply) {
        // Keeping the connection in held_ is what leaves it open; otherwise it closes when this
        // function returns.
        held_.push_back(std::move(connection));
        return;
    }
    connection->sendAll(*reply);
}

} // namespace tovrin::testing
