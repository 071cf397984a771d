/*
 * Walks a protobuf message front to back by moving one position over a borrowed byte range. A
 * caller loops until atEnd, takes a tag, then reads the value its wire type calls for or skips it.
 * Tags and lengths are themselves varints, so all three share readVarint. A failed read throws and
 * may leave the position inside a field.
 */
#include "core/totp/ProtobufReader.hpp"

#include "core/totp/TotpError.hpp"

#include <string>

namespace tovrin {
namespace {

[[noreturn]] void fail(std::string detail) {
    throw TotpError::invalidMigrationPayload(std::move(detail));
}

// A varint carries 64 bits in at most ten groups of seven.
constexpr int maxVarintBytes = 10;

} // namespace

std::uint64_t ProtobufReader::readVarint() {
    std::uint64_t value = 0;
    for (int index = 0; index < maxVarintBytes; ++index) {
        if (atEnd()) {
            fail("Protobuf 数据截断");
        }
        const std::uint8_t byte = bytes_[position_++];
        if (index == maxVarintBytes - 1) {
            // Only bit 63 is left for the tenth byte; a continuation after it
            // cannot be a 64-bit value.
            if ((byte & 0x80) != 0) {
                fail("Protobuf varint 溢出");
            }
            return value | (static_cast<std::uint64_t>(byte & 0x01) << 63);
        }
        // Groups come lowest first: bytes AC 02 give 0x2C, then 2 << 7, together 300.
        value |= static_cast<std::uint64_t>(byte & 0x7f) << (7 * index);
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
    return value; // not reached: the tenth byte always returns or fails
}

ProtobufReader::Tag ProtobufReader::readTag() {
    const std::uint64_t tag = readVarint();
    const auto wireType = static_cast<std::uint8_t>(tag & 0x07);
    switch (wireType) {
    case 0:
    case 1:
    case 2:
    case 5:
        // The low three bits are the type, the rest the number: 0x12 is field 2, length-delimited.
        return {tag >> 3, static_cast<WireType>(wireType)};
    default:
        fail("不支持的 wireType " + std::to_string(wireType));
    }
}

std::span<const std::uint8_t> ProtobufReader::readLengthDelimited() {
    const std::uint64_t length = readVarint();
    const std::size_t left = bytes_.size() - position_;
    // Checked in 64 bits before the narrowing cast below; a length equal to what is left passes.
    if (length >= (std::uint64_t{1} << 63) || length > left) {
        fail("Protobuf 长度越界");
    }
    const auto field = bytes_.subspan(position_, static_cast<std::size_t>(length));
    position_ += field.size();
    return field;
}

void ProtobufReader::skipFixed(std::size_t width) {
    // position_ never exceeds the size, so this subtraction cannot wrap.
    if (bytes_.size() - position_ < width) {
        fail("截断");
    }
    position_ += width;
}

void ProtobufReader::skip(WireType wireType) {
    switch (wireType) {
    case WireType::varint:
        (void)readVarint();
        return;
    case WireType::fixed64:
        skipFixed(8);
        return;
    case WireType::lengthDelimited:
        (void)readLengthDelimited();
        return;
    case WireType::fixed32:
        skipFixed(4);
        return;
    }
}

} // namespace tovrin
