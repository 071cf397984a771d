#pragma once

#include <cstdint>
#include <vector>

namespace tovrin {

// One message fetched from INBOX, handed to the MIME parser.
struct ImapFetchedMessage {
    std::uint32_t uid = 0;
    // The whole message (headers and body) exactly as the server sent it.
    std::vector<std::uint8_t> rawData;

    bool operator==(const ImapFetchedMessage&) const = default;
};

} // namespace tovrin
