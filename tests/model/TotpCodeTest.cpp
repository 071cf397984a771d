/*
 * Checks how a one-time code is split for reading and that its JSON form keeps all its fields.
 */
#include "core/model/TotpCode.hpp"

#include "support/DecodingExpectations.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

TEST(TotpCodeTest, GroupsSixAndEightCharacterCodes) {
    struct Case {
        const char* code;
        const char* grouped;
    };
    // Six characters split three and three, eight split four and four, and other lengths stay
    // whole. Characters are counted, not bytes.
    const Case cases[] = {
        {"123456", "123 456"},
        {"12345678", "1234 5678"},
        {"1234567", "1234567"},
        {"1234", "1234"},
        {"1234567890", "1234567890"},
        {"", ""},
        {"一二三四五六", "一二三 四五六"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The outer parentheses keep the macro from splitting the braced list at its commas.
        EXPECT_EQ((TotpCode{c.code, 1, 30, {}}).groupedCode(), c.grouped);
    }
}

TEST(TotpCodeTest, CodecRequiresAllFourKeys) {
    // The leading zero survives because the code is text.
    const TotpCode code{"012345", 7, 30, dateFromSeconds(60)};
    const std::string text = json::encodeDocument(code);
    EXPECT_EQ(
        text,
        R"({"code":"012345","expiresAt":"1970-01-01T00:01:00Z","period":30,"remainingSeconds":7})");
    EXPECT_EQ(json::decodeDocument<TotpCode>(text), code);
    testing::expectEveryKeyRequired<TotpCode>(text);
}

} // namespace
} // namespace tovrin
