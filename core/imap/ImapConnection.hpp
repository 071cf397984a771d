#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TovrinImapTls;

namespace tovrin {

class ImapSocket;
struct ImapTlsLibrary;

// The network side of one IMAP client: one TCP connection (ImapSocket), with
// TLS over it when asked. TLS connections live in the TLS module, which the
// first of them loads; a module that is missing or from another release
// fails the connection. Each call is one wait of at most `timeout`; failures
// are ImapError.
class ImapConnection {
public:
    ImapConnection(std::string host, std::uint16_t port, bool useTLS,
                   std::chrono::nanoseconds timeout);
    ~ImapConnection();

    ImapConnection(const ImapConnection&) = delete;
    ImapConnection& operator=(const ImapConnection&) = delete;

    // Resolves the host, connects and, for TLS, completes the handshake: one
    // wait for readiness.
    void open();

    // Sends all of `bytes`.
    void send(std::string_view bytes);

    // Appends the next 1 to 65,536 received bytes to `buffer`.
    void receive(std::vector<std::uint8_t>& buffer);

private:
    std::string host_;
    std::uint16_t port_;
    bool useTLS_;
    std::chrono::nanoseconds timeout_;
    std::unique_ptr<ImapSocket> plain_;
    const ImapTlsLibrary* tlsLibrary_ = nullptr;
    TovrinImapTls* tls_ = nullptr;
};

} // namespace tovrin
