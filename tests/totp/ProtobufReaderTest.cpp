/*
 * Checks the protobuf reader at three levels: single varints, whole fields in sequence, and input
 * that must fail. ProtobufWriter or hand-written strings supply the bytes, bytesOf lends them to a
 * reader as a span, and the reader moves forward through them with each call. Successful reads end
 * with atEnd, which shows that no byte was left over. Failing reads go through the failure helper,
 * which turns the thrown TotpError into its text for comparison.
 */
#include "core/totp/ProtobufReader.hpp"

#include "core/totp/TotpError.hpp"
#include "totp/ProtobufWriter.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace tovrin {
namespace {

using testing::ProtobufWriter;
using WireType = ProtobufReader::WireType;

// The span points into text and copies nothing, so the string must outlive every reader built on
// it.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The description of the error a read throws, or "" when it does not throw.
std::string failure(const std::string& bytes, const std::function<void(ProtobufReader&)>& read) {
    ProtobufReader reader(bytesOf(bytes));
    try {
        read(reader);
    } catch (const TotpError& error) {
        return error.description();
    }
    return {};
}

TEST(ProtobufReaderTest, ReadsVarintsUpToSixtyFourBits) {
    struct Case {
        const char* name;
        std::string bytes;
        std::uint64_t value;
    };
    // Seven bits per byte, low group first: ac 02 gives 0x2c + (2 << 7) = 44 + 256 = 300. Strings
    // with a zero byte pass their length, because a plain literal would stop at the first NUL.
    const Case cases[] = {
        {"zero", std::string(1, '\0'), 0},
        {"one byte", "\x7f", 127},
        {"two bytes, low group first", "\xac\x02", 300},
        {"redundant continuation", std::string("\x80\x80\x00", 3), 0},
        {"largest value", "\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01",
         std::numeric_limits<std::uint64_t>::max()},
        // Of the tenth byte only bit 63 counts; its other six bits are dropped.
        {"tenth byte beyond bit 63", std::string("\x80\x80\x80\x80\x80\x80\x80\x80\x80\x7f", 10),
         std::uint64_t{1} << 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProtobufReader reader(bytesOf(c.bytes));
        EXPECT_EQ(reader.readVarint(), c.value);
        // The redundant continuation has its value 0 after the first byte already, so only this
        // check shows that all three bytes were consumed.
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST(ProtobufReaderTest, ReadsTagsAndSkipsEachWireTypeExactly) {
    const std::string bytes = ProtobufWriter()
                                  .varintField(3, 300)
                                  .tag(4, 1)
                                  .raw("12345678")
                                  .bytesField(5, "abc")
                                  .tag(6, 5)
                                  .raw("1234")
                                  .tag(0, 0)
                                  .varint(1)
                                  .bytesField(7, "end")
                                  .text();
    ProtobufReader reader(bytesOf(bytes));
    const std::pair<std::uint64_t, WireType> skipped[] = {{3, WireType::varint},
                                                          {4, WireType::fixed64},
                                                          {5, WireType::lengthDelimited},
                                                          {6, WireType::fixed32},
                                                          {0, WireType::varint}};
    // Each skip has to land exactly on the next tag; with one byte too few or too many, the next
    // pass would read a payload byte as a tag. Field 0 sits in the list because the reader passes
    // that number through.
    for (const auto& [field, wireType] : skipped) {
        const ProtobufReader::Tag tag = reader.readTag();
        EXPECT_EQ(tag.fieldNumber, field);
        EXPECT_EQ(tag.wireType, wireType);
        reader.skip(tag.wireType);
    }
    const ProtobufReader::Tag last = reader.readTag();
    EXPECT_EQ(last.fieldNumber, 7u);
    const auto value = reader.readLengthDelimited();
    EXPECT_EQ(std::string(value.begin(), value.end()), "end");
    EXPECT_TRUE(reader.atEnd());
}

TEST(ProtobufReaderTest, RefusesMalformedInputWithoutReadingPastTheEnd) {
    const auto tag = [](ProtobufReader& r) { (void)r.readTag(); };
    // The tag itself reads well in the cases that use this, so the error comes from skip.
    const auto field = [](ProtobufReader& r) { r.skip(r.readTag().wireType); };
    const std::string prefix = "无法解析 Google Authenticator 迁移码：";
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(ProtobufReader&)> read;
        std::string detail;
    };
    // Length 4 over "abc" is one byte too long. The two huge lengths cover arithmetic traps: 1 <<
    // 63 turns negative when cast to a signed 64-bit type, and the largest value wraps when added
    // to a position. Ten ff bytes must report overflow, not truncation, though the input also ends
    // there.
    const Case cases[] = {
        {"varint ends early", "\x96", tag, "Protobuf 数据截断"},
        {"no bytes for a varint", "", [](ProtobufReader& r) { (void)r.readVarint(); },
         "Protobuf 数据截断"},
        {"ten continuation bytes", std::string(10, '\xff'), tag, "Protobuf varint 溢出"},
        {"value missing after tag", ProtobufWriter().tag(1, 0).text(), field, "Protobuf 数据截断"},
        {"length beyond the bytes", ProtobufWriter().tag(1, 2).varint(4).raw("abc").text(), field,
         "Protobuf 长度越界"},
        {"length with bit 63", ProtobufWriter().tag(1, 2).varint(std::uint64_t{1} << 63).text(),
         field, "Protobuf 长度越界"},
        {"largest length", ProtobufWriter().tag(1, 2).varint(~std::uint64_t{0}).text(), field,
         "Protobuf 长度越界"},
        {"fixed64 short", ProtobufWriter().tag(1, 1).raw("1234567").text(), field, "截断"},
        {"fixed32 short", ProtobufWriter().tag(1, 5).raw("123").text(), field, "截断"},
        {"start group", ProtobufWriter().tag(1, 3).text(), tag, "不支持的 wireType 3"},
        {"end group", ProtobufWriter().tag(2, 4).text(), tag, "不支持的 wireType 4"},
        {"wire type 6", ProtobufWriter().tag(1, 6).text(), tag, "不支持的 wireType 6"},
        {"wire type 7", ProtobufWriter().tag(9, 7).text(), tag, "不支持的 wireType 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failure(c.bytes, c.read), prefix + c.detail);
    }
}

} // namespace
} // namespace tovrin
