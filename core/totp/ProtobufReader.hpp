#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tovrin {

// Reads the protobuf wire format (varints, fixed-width and length-delimited
// fields) from a byte range, just enough for the authenticator migration
// payload. Every malformed input ends in a TotpError of the migration kind;
// the reader never reads outside its bytes.
class ProtobufReader {
public:
    enum class WireType : std::uint8_t {
        varint = 0,
        fixed64 = 1,
        lengthDelimited = 2,
        fixed32 = 5,
    };

    struct Tag {
        std::uint64_t fieldNumber;
        WireType wireType;
    };

    explicit ProtobufReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool atEnd() const { return position_ == bytes_.size(); }

    // The next field's number and wire type. The group wire types (3, 4) and
    // the undefined ones (6, 7) are refused here.
    Tag readTag();

    std::uint64_t readVarint();

    // The bytes of a length-delimited field; they stay owned by the buffer
    // the reader was given.
    std::span<const std::uint8_t> readLengthDelimited();

    // Moves past the value of a field of this wire type.
    void skip(WireType wireType);

private:
    void skipFixed(std::size_t width);

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

} // namespace tovrin
