#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tovrin {

// The outcome of a connection test, shown by the settings window.
struct ImapTestResult {
    bool ok = false;
    // INBOX's message count; only on success.
    std::optional<std::int64_t> messageCount;
    // The failure's description; only on failure.
    std::optional<std::string> error;

    bool operator==(const ImapTestResult&) const = default;
};

} // namespace tovrin
