#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin {

// Cuts the bytes an IMAP server sends into response lines and literals, and
// collects the reply to one tagged command. The bytes come from a source
// that the reader asks for more whenever it runs out; bytes beyond what was
// consumed stay for the next read.
class ImapResponseReader {
public:
    // Large mailboxes answer SEARCH with lines of megabytes, and messages with
    // attachments run to tens of MiB; these caps only stop a server that would
    // make the client buffer without end.
    static constexpr std::size_t maxLineLength = 16 * 1024 * 1024;
    static constexpr std::size_t maxLiteralSize = 256 * 1024 * 1024;
    // What one reply may hold in memory, lines and literals together, each
    // charged what it takes from the allocator (its bytes, its place in the
    // reply's lists, and those lists' growth): a message of the largest size
    // and a good many lines besides. A server that keeps sending short lines
    // or empty literals, each in time, stops here too.
    static constexpr std::size_t maxReplySize = maxLiteralSize + 64 * 1024 * 1024;

    // Appends at least one received byte to `buffer`, or throws.
    using Source = std::function<void(std::vector<std::uint8_t>& buffer)>;

    // The untagged lines and the literals of one reply, in arrival order. A
    // line that announced a literal is joined by one space to the line that
    // follows the literal's bytes (and so on while that one announces one).
    struct Reply {
        std::vector<std::string> lines;
        std::vector<std::vector<std::uint8_t>> literals;

        bool operator==(const Reply&) const = default;
    };

    explicit ImapResponseReader(Source source);

    // The next line without its LF (and one CR before it), as UTF-8; a line
    // that is not valid UTF-8 is read as ISO Latin-1. Throws
    // ImapError::protocolError for a line longer than maxLineLength.
    std::string readLine();

    // Exactly `count` bytes.
    std::vector<std::uint8_t> readLiteral(std::size_t count);

    // Reads up to the completion tagged `tag`: an OK completion returns the
    // reply; any other fails with ImapError::commandRejected carrying the
    // text after the tag. A literal announced larger than maxLiteralSize, a
    // line joined across literals beyond maxLineLength, or a reply holding
    // more than maxReplySize is an ImapError::protocolError.
    Reply readReply(std::string_view tag);

    // Drops the bytes not yet consumed.
    void clear();

private:
    std::size_t pending() const { return buffer_.size() - start_; }
    void fill();

    Source source_;
    std::vector<std::uint8_t> buffer_;
    // Bytes before start_ are consumed; the first scanned_ bytes after it are
    // known to hold no LF, so a long line is scanned once, not once per chunk.
    std::size_t start_ = 0;
    std::size_t scanned_ = 0;
};

} // namespace tovrin
