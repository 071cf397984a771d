#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tovrin::testing {

// One step of a scripted IMAP dialogue.
struct ScriptStep {
    enum class Kind { send, sendForever, receive, pause, hangUp };
    Kind kind;
    std::string text;
    std::chrono::milliseconds duration{0};
};

// The server sends this line, CR LF added.
inline ScriptStep S(std::string line) {
    return {ScriptStep::Kind::send, std::move(line) + "\r\n"};
}
// The server sends these bytes as they are.
inline ScriptStep raw(std::string bytes) {
    return {ScriptStep::Kind::send, std::move(bytes)};
}
// The server sends these bytes again and again, until the client stops
// taking them (closes the connection): a runaway reply of any length without
// holding it in memory.
inline ScriptStep endless(std::string bytes) {
    return {ScriptStep::Kind::sendForever, std::move(bytes)};
}
// The client is expected to send this line (the server reads one line and
// records it; compare with scriptedClientLines()).
inline ScriptStep C(std::string line) {
    return {ScriptStep::Kind::receive, std::move(line)};
}
inline ScriptStep pause(std::chrono::milliseconds duration) {
    return {ScriptStep::Kind::pause, {}, duration};
}
// The server closes the connection.
inline ScriptStep hangUp() {
    return {ScriptStep::Kind::hangUp, {}};
}

// A small IMAP server of the tests' own for what a real server will not do:
// odd greetings, silence, a hang-up inside a literal, runaway replies. It
// listens on 127.0.0.1 on a free port, serves one connection with its
// script, then keeps the connection open until the client closes it.
class ScriptedImapServer {
public:
    explicit ScriptedImapServer(std::vector<ScriptStep> script);
    ~ScriptedImapServer();

    ScriptedImapServer(const ScriptedImapServer&) = delete;
    ScriptedImapServer& operator=(const ScriptedImapServer&) = delete;

    std::uint16_t port() const { return port_; }

    // The lines the client sent (without CR LF), once the dialogue is over
    // (the client closed the connection or the script hung up); nothing when
    // no client connected.
    std::vector<std::string> received();
    // The lines the script expects from the client.
    std::vector<std::string> scriptedClientLines() const;
    // How many connections were accepted (0 or 1).
    int connections();

private:
    void serve();
    void serveOneConnection();
    bool readLine(int socket, std::string& line);
    // Until the socket is ready for `events` (POLLIN, POLLOUT), or the server stops.
    bool waitFor(int socket, short events);

    std::vector<ScriptStep> script_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::string> received_;
    int connections_ = 0;
    bool finished_ = false;
    std::thread thread_;
};

} // namespace tovrin::testing
