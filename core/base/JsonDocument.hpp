#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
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
// - of duplicate keys in an object the last one wins (find() and members()
//   see only that one);
// - containers nest at most maxDepth deep.
// The document is simdjson's own tree, read in place: a node is a position
// on its tape, and the strings sit in its string buffer, which is wiped when
// the document goes (they may be secrets). The text may go once it is parsed.
//
// Nodes of a container follow one another: first() is its first child and
// next() the one after, up to end(). An object's children are its keys, each
// followed by its value (keyValue()). Neither reading nor walking recurses:
// no input can exhaust the stack.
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
    // The same for a text followed in memory by at least `padding` bytes
    // that may be read (of any value), which is then read where it lies
    // rather than from a copy.
    static constexpr std::size_t padding = 64;
    static Document parsePadded(std::string_view text);

    // The strings are wiped: they may be secrets.
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    Index root() const { return 1; }
    Type type(Index node) const {
        switch (tag(node)) {
        case '{':
            return Type::object;
        case '[':
            return Type::array;
        case '"':
            return Type::string;
        case 'l':
            return integer(node) < 0 ? Type::integer : Type::unsignedInteger;
        case 'u':
            return Type::unsignedInteger;
        case 'd':
            return Type::floating;
        case 't':
        case 'f':
            return Type::boolean;
        default:
            return Type::null;
        }
    }
    bool boolean(Index node) const { return tag(node) == 't'; }
    std::int64_t integer(Index node) const { return following<std::int64_t>(node); }
    // A non-negative signed integer has the same bits.
    std::uint64_t unsignedInteger(Index node) const { return following<std::uint64_t>(node); }
    // Any of the three kinds of number, as a double.
    double number(Index node) const;
    std::string_view string(Index node) const {
        const char* at = strings_ + (tape_[node] & payloadMask);
        std::uint32_t size;
        std::memcpy(&size, at, sizeof size);
        return {at + sizeof size, size};
    }

    // The number of elements of an array or members of an object, duplicate
    // keys included.
    std::size_t size(Index container) const;
    Index first(Index container) const { return container + 1; }
    Index end(Index container) const { return static_cast<Index>(tape_[container]) - 1; }
    Index next(Index node) const {
        switch (tag(node)) {
        case '[':
        case '{':
            return static_cast<Index>(tape_[node]);
        case 'l':
        case 'u':
        case 'd':
            return node + 2;
        default:
            return node + 1;
        }
    }
    // The value of an object's key node.
    static Index keyValue(Index key) { return key + 1; }

    // The value of `key` in an object, or `none`.
    Index find(Index object, std::string_view key) const;

    struct Member {
        std::string_view key;
        Index value;
    };
    // The members of an object in ascending byte order of their keys, the
    // last of equal keys alone, as a std::map would hold them.
    std::vector<Member> members(Index object) const;
    // The members as the text has them, duplicates too, into `members`,
    // which holds room for `capacity`; returns how many there are, or more
    // than `capacity` when they do not fit (and then `members` holds nothing
    // of use).
    std::size_t membersInTextOrder(Index object, Member* members, std::size_t capacity) const;

private:
    struct Tree;

    static constexpr std::uint64_t payloadMask = 0x00FF'FFFF'FFFF'FFFF;

    explicit Document(std::unique_ptr<Tree> tree);
    static Document parse(std::string_view text, bool padded);
    char tag(Index node) const { return static_cast<char>(tape_[node] >> 56); }
    template <class T> T following(Index node) const {
        T value;
        std::memcpy(&value, &tape_[node + 1], sizeof value);
        return value;
    }

    std::unique_ptr<Tree> tree_;
    const std::uint64_t* tape_ = nullptr;
    const char* strings_ = nullptr;
};

} // namespace tovrin::json
