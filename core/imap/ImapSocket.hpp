#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin {

// One TCP connection to an IMAP server. The program builds it plain; the TLS
// module builds the same source with TOVRIN_IMAP_TLS, where it runs TLS over
// the connection. Its sockets and their completions live on a thread of the
// connection's own, so a wait can be given up at its deadline while the
// operation is still pending. Each call is one wait of at most `timeout`;
// when a wait runs out the connection is closed, so nothing a late completion
// delivers can reach a later read. Failures are ImapError.
//
// TLS verifies the server's certificate against the system's trust store
// (SSL_CERT_FILE / SSL_CERT_DIR are honoured) and checks that it names the
// host: a DNS name (also sent as SNI) or an IP address.
class ImapSocket {
public:
    ImapSocket(std::string host, std::uint16_t port, std::chrono::nanoseconds timeout);
    ~ImapSocket();

    ImapSocket(const ImapSocket&) = delete;
    ImapSocket& operator=(const ImapSocket&) = delete;

    // Resolves the host, connects and, for TLS, completes the handshake: one
    // wait for readiness.
    void open();

    // Sends all of `bytes`.
    void send(std::string_view bytes);

    // Appends the next 1 to 65,536 received bytes to `buffer`.
    void receive(std::vector<std::uint8_t>& buffer);

private:
    struct State;

    // Runs one wait; a time-out closes the connection for good.
    template <typename Wait> auto guarded(Wait wait);

    std::string host_;
    std::uint16_t port_;
    std::chrono::nanoseconds timeout_;
    bool closed_ = false;
    std::unique_ptr<State> state_;
};

} // namespace tovrin
