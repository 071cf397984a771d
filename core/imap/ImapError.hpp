#pragma once

#include "core/base/CoreError.hpp"

#include <string>

namespace tovrin {

// Every failure the IMAP client raises itself. The detail of a connection
// failure is the system's own text (never a password); a rejection carries
// the server's completion text after the tag.
class ImapError : public CoreError {
public:
    enum class Kind {
        connectionFailed,
        protocolError,
        commandRejected,
        invalidEndpoint,
        timeout,
        // A user name or password that would break the command line it goes
        // into (CR, LF or NUL); refused before anything is sent.
        invalidCredentials,
    };

    static ImapError connectionFailed(std::string detail) {
        return ImapError(Kind::connectionFailed, std::move(detail));
    }
    static ImapError protocolError(std::string detail) {
        return ImapError(Kind::protocolError, std::move(detail));
    }
    static ImapError commandRejected(std::string detail) {
        return ImapError(Kind::commandRejected, std::move(detail));
    }
    static ImapError invalidEndpoint() { return ImapError(Kind::invalidEndpoint, {}); }
    static ImapError timeout() { return ImapError(Kind::timeout, {}); }
    static ImapError invalidCredentials() { return ImapError(Kind::invalidCredentials, {}); }

    Kind kind() const { return kind_; }
    const std::string& detail() const { return detail_; }
    std::string description() const override;

private:
    ImapError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind_;
    std::string detail_;
};

} // namespace tovrin
