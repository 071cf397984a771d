#pragma once

#include "core/base/Date.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tovrin::testing {

// Drops `message` into a Maildir the way a delivery agent does: written
// under tmp/, owned like the Maildir folder, given `received` as its mtime,
// then renamed into new/. The IMAP server gives it the next UID and reports
// `received` as its INTERNALDATE.
void deliverToMaildir(const std::string& maildir, std::string_view message,
                      Date received = systemNow());

// Removes every message (new/ and cur/). The server's UIDs keep counting.
void emptyMaildir(const std::string& maildir);

// The flag letters of every message file, e.g. "S" once it has been seen;
// "" for a message still in new/ or without flags.
std::vector<std::string> maildirFlags(const std::string& maildir);

// A small, well-formed message (CR LF line ends) with the given subject and
// plain-text body, and `sent` as its Date header (in UTC).
std::string plainTextMessage(std::string_view subject, std::string_view body,
                             std::string_view from = "Sender <sender@example.com>",
                             Date sent = systemNow());

} // namespace tovrin::testing
