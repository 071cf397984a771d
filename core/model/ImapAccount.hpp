#pragma once

#include "core/base/Date.hpp"
#include "core/base/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace tovrin {

// One IMAP mailbox that the mail sync polls.
struct ImapAccount {
    std::string id{};
    std::string label{}; // the user's name for the account; may be empty
    std::string host{};
    std::int64_t port = 993;
    bool useTLS = true;
    std::string username{};
    std::string password{}; // kept as entered
    bool enabled = true;
    std::uint32_t lastUid = 0; // highest UID fetched so far
    std::optional<Date> lastSyncAt{};
    std::optional<std::string> lastError{}; // absent after a success

    // Builds an account the way the settings page enters one: label, host
    // and username trimmed, everything else as given (no port range check).
    static ImapAccount make(ImapAccount fields);

    // The label, or the username when the label is empty.
    std::string displayName() const;

    bool operator==(const ImapAccount&) const = default;
};

template <> struct json::Codec<ImapAccount> {
    static ImapAccount decode(const Value& value);
    static bool matches(const Value& value, const ImapAccount& expected);
    static void encode(Writer& writer, const ImapAccount& account);
};

} // namespace tovrin
