#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin::json {

// A parsed JSON text, read as nlohmann's parser reads it (RFC 8259 with a
// leading byte order mark allowed; strings must be well-formed UTF-8; a
// number without fraction or exponent is an unsigned or a signed 64-bit
// integer where it fits and a double otherwise; a double that overflows is
// an error; of duplicate keys the last wins), but flat: all values in one
// array, strings pointing into the text unless they held escapes. The text
// must outlive the document.
//
// Children of a container are contiguous; an object's members are kept in
// ascending byte order of their keys, so lookups are binary searches and
// iteration visits keys as a std::map would. Nesting is handled without
// recursion: no input can exhaust the stack.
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

    // Anything that is not one JSON value, alone but for white space, is a
    // DecodingError (dataCorrupted) that does not quote the text.
    static Document parse(std::string_view text);

    // The strings that held escapes are wiped: they may be secrets.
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
    class Parser;

    Document() = default;

    struct Node {
        Type type;
        // A string whose characters are in unescaped_ rather than the text.
        bool unescaped;
        // Bytes of a string, elements of an array, members of an object.
        std::uint32_t size;
        union {
            // Where a string's characters start; a container's first child.
            std::uint64_t at;
            bool boolean;
            std::int64_t integer;
            std::uint64_t unsignedInteger;
            double floating;
        };
    };

    std::string_view characters(const Node& string) const {
        return {(string.unescaped ? unescaped_.data() : text_.data()) + string.at, string.size};
    }

    std::string_view text_;
    std::string unescaped_;
    std::vector<Node> nodes_;
    Index root_ = none;
};

} // namespace tovrin::json
