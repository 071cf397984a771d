#pragma once

#include "core/base/Date.hpp"
#include "core/imap/ImapFetchedMessage.hpp"
#include "core/imap/ImapResponseReader.hpp"
#include "core/imap/ImapTestResult.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin {

struct ImapAccount;
class ImapConnection;

// One IMAP connection (plain TCP or TLS) with its receive buffer and command
// tags "A0001", "A0002", ... Every wait for the network (readiness, each
// send, each receive) is bounded by the time-out on its own; a reply that
// keeps arriving never times out. Failures are ImapError.
//
// A client is used by one thread at a time: connect once, send commands one
// after another, disconnect. It never disconnects by itself except when a
// wait times out or the server would make it buffer without end; then the
// connection is closed at once.
//
// INBOX is only ever examined (read-only) and fetched with BODY.PEEK, so the
// server's flags never change.
class ImapClient {
public:
    using Reply = ImapResponseReader::Reply;

    // What one fetch run found: the messages in ascending UID order, and the
    // UID the caller stores as the account's new lastUid. It also covers
    // messages passed over for the cap or for their age.
    struct NewMessages {
        std::vector<ImapFetchedMessage> messages;
        std::uint32_t highestUid = 0;

        bool operator==(const NewMessages&) const = default;
    };

    static constexpr std::int64_t defaultPort = 993;
    static constexpr double defaultTimeoutSeconds = 10;

    // Touches no network. The host is trimmed, the port held to 1...65535, a
    // negative time-out taken as 0.
    ImapClient(std::string_view host, std::int64_t port, bool useTLS,
               double timeoutSeconds = defaultTimeoutSeconds);
    ~ImapClient();

    ImapClient(const ImapClient&) = delete;
    ImapClient& operator=(const ImapClient&) = delete;

    const std::string& host() const { return host_; }
    std::uint16_t port() const { return port_; }
    bool useTLS() const { return useTLS_; }
    double timeoutSeconds() const { return timeoutSeconds_; }

    // Opens the connection and accepts a greeting that holds OK or PREAUTH.
    void connect();

    // Sends "<tag> <command>\r\n" and collects the reply up to its tagged
    // completion; anything but OK is ImapError::commandRejected.
    Reply sendCommand(std::string_view command);

    std::string readLine();
    std::vector<std::uint8_t> readLiteral(std::size_t count);

    // Drops the connection and the buffered bytes; tags keep counting.
    void disconnect() noexcept;

    // The mailbox steps.
    void login(std::string_view username, std::string_view password);
    std::int64_t examineInbox();
    std::vector<std::uint32_t> uidSearch(std::string_view criteria);
    std::map<std::uint32_t, Date> fetchInternalDates(const std::vector<std::uint32_t>& uids);
    std::optional<std::vector<std::uint8_t>> fetchMessage(std::uint32_t uid);
    // LOGOUT (its failure ignored), then disconnect.
    void logout() noexcept;

    // Logs in, examines INBOX and reports its message count; never fails.
    static ImapTestResult testConnection(const ImapAccount& account);

    // Fetches the messages above `lastUid` (or, on the first run, those of the
    // last 24 hours, else the newest), at most `maxCount` of the highest UIDs
    // and none older than `maxAgeSeconds` by INTERNALDATE (0: no age limit).
    // A search or date fetch the server refuses (NO, BAD) counts as finding
    // nothing; a time-out or a broken reply fails the run as it is.
    static NewMessages fetchNewMessages(const ImapAccount& account, std::uint32_t lastUid,
                                        int maxCount = 8, double maxAgeSeconds = 600,
                                        const Clock& clock = systemNow,
                                        double timeoutSeconds = defaultTimeoutSeconds);

private:
    void fillBuffer(std::vector<std::uint8_t>& buffer);
    // A time-out or a runaway reply leaves the stream at an unknown point:
    // the connection is closed so no later read can see its bytes.
    template <typename Read> auto closingOnBrokenStream(Read read);

    std::string host_;
    std::uint16_t port_;
    bool useTLS_;
    double timeoutSeconds_;
    std::unique_ptr<ImapConnection> connection_;
    ImapResponseReader reader_;
    std::int64_t tagCounter_ = 0;
};

} // namespace tovrin
