/*
 * Builds protobuf bytes by appending to one buffer; each writing call returns the writer itself,
 * so calls chain, and text() or bytes() hands out the result at the end. Nothing checks that tags,
 * lengths and payloads agree.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin::testing {

// Writes protobuf wire format for tests, including the malformed forms a
// reader must refuse (raw bytes, any tag, lengths that lie).
class ProtobufWriter {
public:
    ProtobufWriter& varint(std::uint64_t value) {
        // The low seven bits go first, with the high bit marking that more follow: 300 is written
        // as ac, then the remaining 2 as the final 02.
        while (value >= 0x80) {
            bytes_.push_back(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        bytes_.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }

    ProtobufWriter& tag(std::uint64_t fieldNumber, unsigned wireType) {
        // Field 5 with wire type 2 gives 5 << 3 | 2 = 42. A wireType above 7 would spill into the
        // field number.
        return varint(fieldNumber << 3 | wireType);
    }

    ProtobufWriter& varintField(std::uint64_t fieldNumber, std::uint64_t value) {
        return tag(fieldNumber, 0).varint(value);
    }

    ProtobufWriter& bytesField(std::uint64_t fieldNumber, std::string_view value) {
        tag(fieldNumber, 2).varint(value.size());
        return raw(value);
    }

    ProtobufWriter& messageField(std::uint64_t fieldNumber, const ProtobufWriter& message) {
        return bytesField(fieldNumber, message.text());
    }

    ProtobufWriter& raw(std::string_view value) {
        bytes_.insert(bytes_.end(), value.begin(), value.end());
        return *this;
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace tovrin::testing
