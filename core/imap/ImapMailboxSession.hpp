#pragma once

#include "core/base/Date.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pieces of the mailbox dialogue that need no connection: how commands
// are written and how the replies to them are read. ImapClient's mailbox
// steps send the commands and hand the replies here.
namespace tovrin::ImapMailboxSession {

// An IMAP quoted string: backslashes doubled, double quotes escaped, the
// whole in double quotes. Nothing else is changed.
std::string quoted(std::string_view value);

// CR, LF and NUL cannot travel inside a quoted string; a value holding one
// could end the command line early and start a command of its own.
bool isSafeQuotedValue(std::string_view value);

// Hosts of the provider whose servers refuse to open a mailbox until the
// client has named itself with ID after the login.
bool sendsIdAfterLogin(std::string_view host);
inline constexpr std::string_view idCommand =
    R"(ID ("name" "Tovrin" "version" "1.0.0" "vendor" "Tovrin"))";

// The count of the last "* <n> EXISTS" line; 0 when there is none.
std::int64_t existsCount(const std::vector<std::string>& lines);

// The UIDs of every "* SEARCH" line, in reply order; pieces that are not
// 32-bit unsigned numbers are skipped.
std::vector<std::uint32_t> searchUids(const std::vector<std::string>& lines);

// UID → INTERNALDATE of the lines of a UID FETCH (UID INTERNALDATE) reply;
// a line without both or with an unreadable value is skipped, a later line
// for the same UID wins.
std::map<std::uint32_t, Date> internalDates(const std::vector<std::string>& lines);

// An IMAP date-time such as "17-Jul-1996 02:44:25 -0700" (trimmed first).
std::optional<Date> parseInternalDate(std::string_view text);

// The message of a BODY.PEEK[] reply: its longest literal (the first of
// equal longest ones), nothing when the reply had none.
std::optional<std::vector<std::uint8_t>>
messageLiteral(std::vector<std::vector<std::uint8_t>>&& literals);

// "SINCE dd-MMM-yyyy" for the UTC day of 24 hours before `now`.
std::string sinceCriterion(Date now);

} // namespace tovrin::ImapMailboxSession
