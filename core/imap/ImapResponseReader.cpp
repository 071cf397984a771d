#include "core/imap/ImapResponseReader.hpp"

#include "core/base/Text.hpp"
#include "core/imap/ImapError.hpp"
#include "core/imap/ImapNumber.hpp"

#include <algorithm>
#include <optional>

namespace tovrin {
namespace {

// The byte count of a line that announces a literal ("... {123}"). A group
// without a plain decimal number (negative, empty, too large for a count) is
// no literal: the line is an ordinary line.
std::optional<std::uint64_t> literalCount(std::string_view line) {
    if (line.empty() || line.back() != '}') {
        return std::nullopt;
    }
    const auto open = line.rfind('{');
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    return ImapNumber::parse<std::uint64_t>(line.substr(open + 1, line.size() - open - 2));
}

// What an allocation of `bytes` takes from glibc's malloc on a 64-bit system:
// an 8-byte header, rounded up to 16 bytes, 32 at least.
std::size_t heapCost(std::size_t bytes) {
    return bytes == 0 ? 0 : std::max<std::size_t>(32, (bytes + 8 + 15) / 16 * 16);
}

std::size_t heapCost(const std::string& text) {
    // Short texts live inside the string object itself.
    static const std::size_t inPlace = std::string().capacity();
    return text.capacity() > inPlace ? heapCost(text.capacity() + 1) : 0;
}

// The memory a reply holds while it is read, as the allocator sees it: every
// line's and literal's bytes and the arrays of the two lists, so that a
// server cannot slip past the cap with items that cost nothing (empty
// literals) or little (short lines), whose bookkeeping is most of their cost.
class ReplyMemory {
public:
    void add(std::size_t bytes) {
        held_ += bytes;
        if (held_ > ImapResponseReader::maxReplySize) {
            throw ImapError::protocolError("响应过大（超过 320 MiB）");
        }
    }

    // Grows `list` ahead of its next element by doubling, as push_back would,
    // but charges the moment at which the old and the new array are both alive.
    template <typename Element> void makeRoomForOne(std::vector<Element>& list) {
        if (list.size() < list.capacity()) {
            return;
        }
        const std::size_t old = heapCost(list.capacity() * sizeof(Element));
        const std::size_t grown = std::max<std::size_t>(16, list.capacity() * 2);
        add(heapCost(grown * sizeof(Element)));
        list.reserve(grown);
        held_ -= old;
    }

private:
    std::size_t held_ = 0;
};

bool beginsWithOk(std::string_view text) {
    return text.size() >= 2 && (text[0] == 'O' || text[0] == 'o') &&
           (text[1] == 'K' || text[1] == 'k');
}

} // namespace

ImapResponseReader::ImapResponseReader(Source source) : source_(std::move(source)) {}

void ImapResponseReader::fill() {
    // Consumed bytes are dropped before the buffer grows, so a long session
    // keeps only what is still to be read.
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    } else if (start_ > 0 && start_ >= buffer_.size() / 2) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    const std::size_t before = buffer_.size();
    source_(buffer_);
    if (buffer_.size() == before) {
        throw ImapError::connectionFailed("未收到数据");
    }
}

std::string ImapResponseReader::readLine() {
    for (;;) {
        const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(start_);
        const auto found = std::find(begin + static_cast<std::ptrdiff_t>(scanned_), buffer_.end(),
                                     std::uint8_t{'\n'});
        if (found != buffer_.end()) {
            std::size_t length = static_cast<std::size_t>(found - begin);
            const std::size_t consumed = length + 1;
            if (length > 0 && *(found - 1) == '\r') {
                --length;
            }
            if (length > maxLineLength) {
                throw ImapError::protocolError("响应行过长（超过 16 MiB）");
            }
            const std::string_view bytes(reinterpret_cast<const char*>(&*begin), length);
            std::string line = text::utf8OrLatin1(bytes);
            start_ += consumed;
            scanned_ = 0;
            return line;
        }
        scanned_ = pending();
        // One byte of slack for the CR that may still come before the LF.
        if (scanned_ > maxLineLength + 1) {
            throw ImapError::protocolError("响应行过长（超过 16 MiB）");
        }
        fill();
    }
}

std::vector<std::uint8_t> ImapResponseReader::readLiteral(std::size_t count) {
    // The bytes move out of the receive buffer as they arrive, so that a large
    // literal is held once, not in the buffer and then again in its copy.
    std::vector<std::uint8_t> literal;
    literal.reserve(count);
    for (;;) {
        const std::size_t take = std::min(count - literal.size(), pending());
        const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(start_);
        literal.insert(literal.end(), begin, begin + static_cast<std::ptrdiff_t>(take));
        start_ += take;
        if (literal.size() == count) {
            break;
        }
        fill();
    }
    scanned_ = 0;
    return literal;
}

static_assert(ImapResponseReader::maxReplySize == 320 * 1024 * 1024, "the error text names it");

ImapResponseReader::Reply ImapResponseReader::readReply(std::string_view tag) {
    Reply reply;
    ReplyMemory memory;
    const auto keepLine = [&](std::string line) {
        memory.makeRoomForOne(reply.lines);
        memory.add(heapCost(line));
        reply.lines.push_back(std::move(line));
    };
    for (;;) {
        std::string line = readLine();
        if (literalCount(line)) {
            // The line after a literal continues the same response, so it is
            // never the completion; when it ends in a literal of its own
            // (BODY[HEADER] {120} ... BODY[] {4000}), that one is read too,
            // or its bytes would be taken for lines, and a message line
            // "A0005 OK" could end the command.
            std::string_view tail = line;
            while (const auto count = literalCount(tail)) {
                if (*count > maxLiteralSize) {
                    throw ImapError::protocolError("字面量过大（超过 256 MiB）");
                }
                memory.makeRoomForOne(reply.literals);
                memory.add(heapCost(static_cast<std::size_t>(*count)));
                reply.literals.push_back(readLiteral(static_cast<std::size_t>(*count)));
                std::string rest = readLine();
                line += ' ';
                const std::size_t restStart = line.size();
                line += rest;
                if (line.size() > maxLineLength) {
                    throw ImapError::protocolError("响应行过长（超过 16 MiB）");
                }
                tail = std::string_view(line).substr(restStart);
            }
            keepLine(std::move(line));
            continue;
        }
        if (line.size() > tag.size() && line.compare(0, tag.size(), tag) == 0 &&
            line[tag.size()] == ' ') {
            std::string completion = line.substr(tag.size() + 1);
            if (beginsWithOk(completion)) {
                return reply;
            }
            throw ImapError::commandRejected(std::move(completion));
        }
        keepLine(std::move(line));
    }
}

void ImapResponseReader::clear() {
    buffer_.clear();
    start_ = 0;
    scanned_ = 0;
}

} // namespace tovrin
