/*
 * Plays a scripted dialogue to one TCP client on the loopback interface. The constructor is
 * listening before it starts the thread, so port() is good as soon as the object exists. The
 * thread accepts one connection, walks the script, then reads until the client leaves. Socket
 * waits poll in 20 ms slices and look at stopping_, which is how the destructor ends them. The
 * received lines, the connection count and the finished flag cross threads under mutex_.
 */
#include "ScriptedImapServer.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace tovrin::testing {

ScriptedImapServer::ScriptedImapServer(std::vector<ScriptStep> script)
    : script_(std::move(script)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) {
        throw std::runtime_error("socket failed");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // Port 0 makes the kernel pick a free port, and getsockname writes the chosen one back into
    // address. A constructor that throws gets no destructor call, so the failure path closes the
    // listener itself.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // Started last, because the thread uses script_ and listener_ at once.
    thread_ = std::thread([this] { serve(); });
}

ScriptedImapServer::~ScriptedImapServer() {
    // The listener is closed only after the join, since the thread may still be polling it. A
    // pause step sleeps its full time, so the join can take that long.
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    ::close(listener_);
}

bool ScriptedImapServer::waitFor(int socket, short events) {
    while (!stopping_) {
        pollfd entry{socket, events, 0};
        const int ready = ::poll(&entry, 1, 20);
        // Errors and hang-ups also count as ready; the recv or send that follows then reports
        // them.
        if (ready > 0) {
            return true;
        }
    }
    return false;
}

bool ScriptedImapServer::readLine(int socket, std::string& line) {
    line.clear();
    for (;;) {
        if (!waitFor(socket, POLLIN)) {
            return false;
        }
        char byte = 0;
        // One byte at a time, so nothing beyond the line feed is taken from the socket and lost to
        // the next call.
        if (::recv(socket, &byte, 1, 0) != 1) {
            return false;
        }
        if (byte == '\n') {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return true;
        }
        line += byte;
    }
}

void ScriptedImapServer::serve() {
    serveOneConnection();
    std::lock_guard lock(mutex_);
    finished_ = true;
}

void ScriptedImapServer::serveOneConnection() {
    if (!waitFor(listener_, POLLIN)) {
        return;
    }
    const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        ++connections_;
    }
    // A client that stops reading must not keep the server from stopping.
    const auto sendAll = [this, socket](std::string_view bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            if (!waitFor(socket, POLLOUT)) {
                return false;
            }
            // MSG_DONTWAIT returns EAGAIN when the buffer is full instead of blocking beyond the
            // reach of stopping_. MSG_NOSIGNAL turns a closed peer into an error rather than a
            // SIGPIPE that would end the test process.
            const ssize_t count = ::send(socket, bytes.data() + sent, bytes.size() - sent,
                                         MSG_NOSIGNAL | MSG_DONTWAIT);
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                continue;
            }
            if (count <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(count);
        }
        return true;
    };
    bool open = true;
    for (const ScriptStep& step : script_) {
        if (!open || stopping_) {
            break;
        }
        switch (step.kind) {
        case ScriptStep::Kind::send:
            open = sendAll(step.text);
            break;
        case ScriptStep::Kind::sendForever: {
            // Whole repetitions to about 64 KiB a send.
            std::string batch;
            // The text must not be empty, or this loop would not end. A text of 100 bytes is taken
            // 656 times, to 65600 bytes.
            do {
                batch += step.text;
            } while (batch.size() < 65536);
            while (open && !stopping_) {
                open = sendAll(batch);
            }
            break;
        }
        case ScriptStep::Kind::receive: {
            std::string line;
            open = readLine(socket, line);
            if (open) {
                std::lock_guard lock(mutex_);
                // Recorded as it came and not compared with step.text, so a wrong line does not
                // stop the script.
                received_.push_back(line);
            }
            break;
        }
        case ScriptStep::Kind::pause:
            std::this_thread::sleep_for(step.duration);
            break;
        case ScriptStep::Kind::hangUp:
            // Ends the script and also skips the reading loop after it.
            open = false;
            break;
        }
    }
    // Past the script, keep reading (and recording) until the client leaves.
    std::string line;
    while (open && readLine(socket, line)) {
        std::lock_guard lock(mutex_);
        received_.push_back(line);
    }
    ::close(socket);
}

std::vector<std::string> ScriptedImapServer::received() {
    // The dialogue ends when the client closes its side; a client that never
    // does is a test failure, not a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(mutex_);
            if (finished_ || connections_ == 0) {
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::string> ScriptedImapServer::scriptedClientLines() const {
    std::vector<std::string> lines;
    // Needs no lock: script_ does not change after construction.
    for (const ScriptStep& step : script_) {
        if (step.kind == ScriptStep::Kind::receive) {
            lines.push_back(step.text);
        }
    }
    return lines;
}

int ScriptedImapServer::connections() {
    std::lock_guard lock(mutex_);
    return connections_;
}

} // namespace tovrin::testing
