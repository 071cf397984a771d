#include "core/imap/ImapError.hpp"
#include "core/imap/ImapMailboxSession.hpp"
#include "core/imap/ImapResponseReader.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Arbitrary server bytes through the response reader and the reply parsers
// of the mailbox session: only ImapError may come out. The first byte picks
// the size of the chunks the bytes arrive in, so lines and literals are also
// cut at every place.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t chunk = 1 + data[0] % 97;
    std::size_t position = 1;
    tovrin::ImapResponseReader reader([&](std::vector<std::uint8_t>& buffer) {
        if (position >= size) {
            throw tovrin::ImapError::connectionFailed("服务器提前关闭连接");
        }
        const std::size_t count = std::min(chunk, size - position);
        buffer.insert(buffer.end(), data + position, data + position + count);
        position += count;
    });
    namespace session = tovrin::ImapMailboxSession;
    try {
        (void)reader.readLine();
        for (int command = 1; command <= 4; ++command) {
            auto reply = reader.readReply("A000" + std::to_string(command));
            (void)session::existsCount(reply.lines);
            (void)session::searchUids(reply.lines);
            (void)session::internalDates(reply.lines);
            (void)session::messageLiteral(std::move(reply.literals));
        }
    } catch (const tovrin::ImapError&) {
    }
    (void)session::parseInternalDate(
        std::string_view(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 64)));
    return 0;
}
