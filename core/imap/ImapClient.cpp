/*
 * Runs an IMAP mailbox check over one connection: connect, log in, examine INBOX, search, fetch,
 * log out. Each mailbox step builds a command string, passes it to sendCommand and hands the
 * reply's lines or literals to ImapMailboxSession for reading. Bytes come in through reader_,
 * which calls back into fillBuffer when it needs more. Reads and writes on the open stream go
 * through closingOnBrokenStream, so a time-out or protocol error drops both the connection and the
 * buffered bytes. The two static functions drive a local client through the whole sequence, and
 * its destructor closes the connection when a step throws.
 */
#include "core/imap/ImapClient.hpp"

#include "core/base/Text.hpp"
#include "core/imap/ImapConnection.hpp"
#include "core/imap/ImapError.hpp"
#include "core/imap/ImapMailboxSession.hpp"
#include "core/model/ImapAccount.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tovrin {
namespace {

// NaN has to be caught before std::clamp, which would pass it through into the integer conversion.
// A year is 31,536,000 s, about 3.2e16 ns, well inside the 64-bit nanosecond count, so an infinite
// time-out also converts to a valid number.
std::chrono::nanoseconds waitLimit(double seconds) {
    // Not negative; a year is as good as forever and keeps the count finite.
    const double held = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, 365.0 * 86'400);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(held));
}

// `word` must already be upper case, because only `line` is converted. Only a to z change, so the
// result does not depend on the locale and bytes of UTF-8 text stay as they are.
bool containsUppercased(std::string_view line, std::string_view word) {
    std::string upper(line);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return upper.find(word) != std::string::npos;
}

// What `step` returns, or an empty result when the server refuses the
// command. Any other failure leaves the connection closed or unusable and is
// the run's failure.
template <typename Step> auto orNothingWhenRefused(Step step) -> decltype(step()) {
    try {
        return step();
    } catch (const ImapError& error) {
        if (error.kind() != ImapError::Kind::commandRejected) {
            throw;
        }
        // Value-initialises whatever the step returns: an empty vector, an empty map or an empty
        // Reply.
        return {};
    }
}

// Both static runs call this before they create a client, so a bad value costs no connection.
// login repeats it for callers that use the client directly.
void requireSafeCredentials(std::string_view username, std::string_view password) {
    if (!ImapMailboxSession::isSafeQuotedValue(username) ||
        !ImapMailboxSession::isSafeQuotedValue(password)) {
        throw ImapError::invalidCredentials();
    }
}

} // namespace

// The port is clamped while still 64 bits wide: 70000 becomes 65535, where a bare cast would wrap
// it to 4464. The reader's callback holds `this`, which stays valid because the client can be
// neither copied nor moved.
ImapClient::ImapClient(std::string_view host, std::int64_t port, bool useTLS, double timeoutSeconds)
    : host_(text::trimmed(host)),
      port_(static_cast<std::uint16_t>(std::clamp<std::int64_t>(port, 1, 65535))), useTLS_(useTLS),
      timeoutSeconds_(std::isnan(timeoutSeconds) || timeoutSeconds < 0 ? 0 : timeoutSeconds),
      reader_([this](std::vector<std::uint8_t>& buffer) { fillBuffer(buffer); }) {}

ImapClient::~ImapClient() {
    disconnect();
}

// The return type is deduced, so this definition must stay above its first use in the file. A
// rejected command passes through with the connection kept, since the server's answer was read to
// its end and the next command can follow.
template <typename Read> auto ImapClient::closingOnBrokenStream(Read read) {
    try {
        return read();
    } catch (const ImapError& error) {
        if (error.kind() == ImapError::Kind::timeout ||
            error.kind() == ImapError::Kind::protocolError) {
            disconnect();
        }
        throw;
    }
}

void ImapClient::connect() {
    if (host_.empty()) {
        throw ImapError::invalidEndpoint();
    }
    // A new ImapConnection for each call, because one object is opened only once. waitLimit turns
    // the stored seconds into the bounded wait used for every later send and receive.
    connection_ =
        std::make_unique<ImapConnection>(host_, port_, useTLS_, waitLimit(timeoutSeconds_));
    closingOnBrokenStream([this] { connection_->open(); });
    const std::string greeting = readLine();
    if (!containsUppercased(greeting, "OK") && !containsUppercased(greeting, "PREAUTH")) {
        throw ImapError::protocolError("异常欢迎头：" + greeting);
    }
}

// The reader calls this when its buffered bytes run out. After disconnect the pointer is null, so
// a late read becomes a connection failure.
void ImapClient::fillBuffer(std::vector<std::uint8_t>& buffer) {
    if (!connection_) {
        throw ImapError::connectionFailed("连接已断开");
    }
    connection_->receive(buffer);
}

std::string ImapClient::readLine() {
    return closingOnBrokenStream([this] { return reader_.readLine(); });
}

std::vector<std::uint8_t> ImapClient::readLiteral(std::size_t count) {
    return closingOnBrokenStream([this, count] { return reader_.readLiteral(count); });
}

// The tag ties a reply to its command, so the number rises even when the call then fails for want
// of a connection. Four digits are a minimum width: 7 gives "A0007" and 12345 gives "A12345". The
// 32 bytes hold any 64-bit count.
ImapClient::Reply ImapClient::sendCommand(std::string_view command) {
    ++tagCounter_;
    char tag[32];
    std::snprintf(tag, sizeof tag, "A%04lld", static_cast<long long>(tagCounter_));
    if (!connection_) {
        throw ImapError::connectionFailed("连接未建立");
    }
    std::string line = tag;
    line += ' ';
    line += command;
    line += "\r\n";
    return closingOnBrokenStream([&] {
        connection_->send(line);
        return reader_.readReply(tag);
    });
}

// Clearing the reader along with the connection keeps leftover bytes from being read as the
// greeting of a later connection. Calling it again does no harm, which logout followed by the
// destructor relies on.
void ImapClient::disconnect() noexcept {
    connection_.reset();
    reader_.clear();
}

void ImapClient::login(std::string_view username, std::string_view password) {
    requireSafeCredentials(username, password);
    // Kept in a variable because the catch block needs the exact form that went out. quoted puts
    // one quote at each end, and cutting off those two characters gives the text to remove.
    const std::string quotedPassword = ImapMailboxSession::quoted(password);
    try {
        sendCommand("LOGIN " + ImapMailboxSession::quoted(username) + " " + quotedPassword);
    } catch (const ImapError& error) {
        if (error.kind() != ImapError::Kind::commandRejected) {
            throw;
        }
        // A server may echo the command in its rejection, and that text
        // reaches the account's lastError: the password goes neither as
        // sent (quoted) nor as typed.
        const std::string_view sent =
            std::string_view(quotedPassword).substr(1, quotedPassword.size() - 2);
        throw ImapError::commandRejected(
            text::withoutSecret(text::withoutSecret(error.detail(), sent), password));
    }
    if (ImapMailboxSession::sendsIdAfterLogin(host_)) {
        // The login stands without it; a server that minds says so at
        // EXAMINE.
        orNothingWhenRefused([this] { return sendCommand(ImapMailboxSession::idCommand); });
    }
}

// EXAMINE also selects the mailbox, so it has to precede the UID searches and fetches.
std::int64_t ImapClient::examineInbox() {
    return ImapMailboxSession::existsCount(sendCommand("EXAMINE INBOX").lines);
}

std::vector<std::uint32_t> ImapClient::uidSearch(std::string_view criteria) {
    return ImapMailboxSession::searchUids(sendCommand("UID SEARCH " + std::string(criteria)).lines);
}

std::map<std::uint32_t, Date>
ImapClient::fetchInternalDates(const std::vector<std::uint32_t>& uids) {
    // An empty set would give a command without UIDs, which is not valid IMAP, so nothing is sent.
    // For UIDs 5 and 9 the command is "UID FETCH 5,9 (UID INTERNALDATE)".
    if (uids.empty()) {
        return {};
    }
    std::string command = "UID FETCH ";
    for (std::size_t i = 0; i < uids.size(); ++i) {
        if (i > 0) {
            command += ',';
        }
        command += std::to_string(uids[i]);
    }
    command += " (UID INTERNALDATE)";
    return ImapMailboxSession::internalDates(sendCommand(command).lines);
}

// Empty when the reply carries no literal, as for a message deleted since the search.
std::optional<std::vector<std::uint8_t>> ImapClient::fetchMessage(std::uint32_t uid) {
    Reply reply = sendCommand("UID FETCH " + std::to_string(uid) + " (UID BODY.PEEK[])");
    return ImapMailboxSession::messageLiteral(std::move(reply.literals));
}

void ImapClient::logout() noexcept {
    try {
        sendCommand("LOGOUT");
    } catch (...) {
        // The session is over either way.
    }
    disconnect();
}

ImapTestResult ImapClient::testConnection(const ImapAccount& account) {
    try {
        requireSafeCredentials(account.username, account.password);
        // Created inside the try block, so that a failing step destroys the client, and with it
        // the connection, before the error becomes a result.
        ImapClient client(account.host, account.port, account.useTLS);
        client.connect();
        client.login(account.username, account.password);
        const std::int64_t count = client.examineInbox();
        client.logout();
        return ImapTestResult{.ok = true, .messageCount = count, .error = std::nullopt};
    } catch (const CoreError& error) {
        return ImapTestResult{
            .ok = false, .messageCount = std::nullopt, .error = error.description()};
    } catch (const std::exception& error) {
        return ImapTestResult{.ok = false, .messageCount = std::nullopt, .error = error.what()};
    }
}

ImapClient::NewMessages ImapClient::fetchNewMessages(const ImapAccount& account,
                                                     std::uint32_t lastUid, int maxCount,
                                                     double maxAgeSeconds, const Clock& clock,
                                                     double timeoutSeconds) {
    // A `maxCount` of zero or less still fetches one message. The 64-bit type lets the start of
    // the sequence range be computed below without overflow.
    const std::int64_t cap = std::max(maxCount, 1);
    requireSafeCredentials(account.username, account.password);
    // The client's destructor drops the connection on every failure; LOGOUT
    // is sent only when the run got to its end.
    ImapClient client(account.host, account.port, account.useTLS, timeoutSeconds);
    client.connect();
    client.login(account.username, account.password);
    const std::int64_t exists = client.examineInbox();

    const auto searchOrNothing = [&client](std::string_view criteria) {
        return orNothingWhenRefused([&] { return client.uidSearch(criteria); });
    };
    std::vector<std::uint32_t> found;
    if (lastUid > 0) {
        // Nothing can lie above the largest UID there is; asking for
        // "lastUid+1:*" would wrap to 0:* there.
        if (lastUid < std::numeric_limits<std::uint32_t>::max()) {
            // With lastUid 41 this asks for "UID 42:*". It calls uidSearch directly, so a refusal
            // ends the run with an error and the caller gets no new highestUid.
            found = client.uidSearch("UID " + std::to_string(lastUid + 1) + ":*");
            // A range that starts above every UID still matches the last
            // message (RFC 3501 "*" is the highest UID).
            std::erase_if(found, [lastUid](std::uint32_t uid) { return uid <= lastUid; });
        }
    } else {
        // On a first run each search is tried only if the one before found nothing: by day, then
        // by the newest sequence numbers, then everything.
        found = searchOrNothing(ImapMailboxSession::sinceCriterion(clock()));
        if (found.empty()) {
            if (exists < 1) {
                found = client.uidSearch("ALL");
            } else {
                // Sequence numbers run from 1 to `exists`: with 100 messages and a cap of 8 the
                // range is 93:*, exactly eight. With 5 messages the difference is -2 and is raised
                // to 1.
                const std::int64_t start = std::max<std::int64_t>(exists - cap + 1, 1);
                found = searchOrNothing(std::to_string(start) + ":*");
                if (found.empty()) {
                    found = client.uidSearch("ALL");
                }
            }
        }
    }
    // Ascending order is needed by std::unique, by the cap, which cuts from the front, and by
    // found.back(). Of ten UIDs with a cap of 8, the two lowest go.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    if (static_cast<std::int64_t>(found.size()) > cap) {
        found.erase(found.begin(), found.end() - cap);
    }
    // Taken before the age filter: if 42 to 44 were found and all are too old, highestUid still
    // becomes 44 and the next run starts at 45.
    const std::uint32_t top = found.empty() ? lastUid : found.back();

    if (!found.empty() && maxAgeSeconds > 0) {
        // Read once, so every candidate is measured against the same moment. A message exactly
        // maxAgeSeconds old stays, as does one whose date is missing from the reply.
        const Date now = clock();
        // Without dates every candidate is let through.
        const std::map<std::uint32_t, Date> dates =
            orNothingWhenRefused([&] { return client.fetchInternalDates(found); });
        std::erase_if(found, [&](std::uint32_t uid) {
            const auto date = dates.find(uid);
            return date != dates.end() && secondsBetween(date->second, now) > maxAgeSeconds;
        });
    }

    NewMessages result;
    for (const std::uint32_t uid : found) {
        if (auto bytes = client.fetchMessage(uid)) {
            result.messages.push_back(ImapFetchedMessage{.uid = uid, .rawData = std::move(*bytes)});
        }
    }
    client.logout();
    result.highestUid = std::max(lastUid, top);
    return result;
}

} // namespace tovrin
