#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin::json {

// A parsed JSON text. The text is read by simdjson to RFC 8259 (strings must
// be well-formed UTF-8, nothing but white space around the one value, no
// comments, no NUL byte anywhere), with these conventions that stored files
// and peers rely on:
// - a UTF-8 byte order mark before the value is skipped;
// - a number without fraction or exponent is an unsigned (when not negative)
//   or signed 64-bit integer where it fits, and a double beyond 64 bits;
// - a number whose magnitude overflows a double is an error;
// - of duplicate keys in an object the last one wins;
// - containers nest at most maxDepth deep.
// The document is flat: all values in one array, all strings in one buffer
// of its own (wiped when it goes: they may be secrets), so the text may go
// once it is parsed.
//
// Children of a container are contiguous; an object's members are kept in
// ascending byte order of their keys, so lookups are binary searches and
// iteration visits keys as a std::map would. Neither reading nor the walk
// recurses: no input can exhaust the stack.
class Document {
public:
    enum class Type : std::uint8_t {
        null,
        boolean,
        integer,
        unsignedInteger,
        floating,
        string,
        array,
        object
    };
    using Index = std::uint32_t;
    static constexpr Index none = std::numeric_limits<Index>::max();
    // Far beyond any record of the vault or any peer's reply.
    static constexpr std::size_t maxDepth = 1024;

    // Anything that is not one JSON value, alone but for white space, is a
    // DecodingError (dataCorrupted) that does not quote the text.
    static Document parse(std::string_view text);

    // The strings are wiped: they may be secrets.
    ~Document();
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;

    Index root() const { return root_; }
    Type type(Index node) const { return nodes_[node].type; }
    bool boolean(Index node) const { return nodes_[node].boolean; }
    std::int64_t integer(Index node) const { return nodes_[node].integer; }
    std::uint64_t unsignedInteger(Index node) const { return nodes_[node].unsignedInteger; }
    // Any of the three kinds of number, as a double.
    double number(Index node) const;
    std::string_view string(Index node) const { return characters(nodes_[node]); }

    // The number of elements of an array or members of an object.
    std::size_t size(Index node) const { return nodes_[node].size; }
    Index element(Index array, std::size_t position) const {
        return static_cast<Index>(nodes_[array].at + position);
    }
    std::string_view key(Index object, std::size_t position) const {
        return string(static_cast<Index>(nodes_[object].at + 2 * position));
    }
    Index member(Index object, std::size_t position) const {
        return static_cast<Index>(nodes_[object].at + 2 * position + 1);
    }
    // The value of `key` in an object, or `none`.
    Index find(Index object, std::string_view key) const;

private:
    class Builder;

    Document() = default;

    struct Node {
        Type type;
        // Bytes of a string, elements of an array, members of an object.
        std::uint32_t size;
        union {
            // Where a string's characters start in strings_; a container's
            // first child.
            std::uint64_t at;
            bool boolean;
            std::int64_t integer;
            std::uint64_t unsignedInteger;
            double floating;
        };
    };

    std::string_view characters(const Node& string) const {
        return {strings_.data() + string.at, string.size};
    }

    std::string strings_;
    std::vector<Node> nodes_;
    Index root_ = none;
};

} // namespace tovrin::json
