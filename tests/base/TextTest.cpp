#include "core/base/Text.hpp"

#include <gtest/gtest.h>

namespace tovrin::text {
namespace {

TEST(TextTest, TrimsUnicodeWhiteSpaceAndLineBreaks) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"  GitHub \n", "GitHub"},
        {"\u3000全角空格\u3000", "全角空格"},           // ideographic space
        {"\u00A0nbsp\u2028", "nbsp"},                   // no-break space, line separator
        {"\r\n\t inner  space \u0085", "inner  space"}, // NEL
        {"\u200Bzero width", "\u200Bzero width"},       // ZWSP is not white space
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimmed(c.input), c.expected) << c.input;
    }
    EXPECT_EQ(trimmedNonEmpty(" \u3000\n"), std::nullopt);
    EXPECT_EQ(trimmedNonEmpty(" x "), "x");
    EXPECT_TRUE(isBlank("\u2029 "));
    EXPECT_EQ(trimmedIfPresent(std::nullopt), std::nullopt);
    EXPECT_EQ(trimmedIfPresent(std::string(" \u3000")), std::nullopt);
    EXPECT_EQ(trimmedIfPresent(std::string(" 123456\n")), "123456");
}

TEST(TextTest, CaseMappingIsFullAndLocaleIndependent) {
    EXPECT_EQ(uppercased("straße"), "STRASSE");
    EXPECT_EQ(uppercased("istanbul"), "ISTANBUL"); // no Turkish dotted I
    EXPECT_EQ(lowercased("ÀÉÎ ΣΑΣ"), "àéî σας");   // final sigma
    EXPECT_EQ(lowercased("ABC中文"), "abc中文");
    EXPECT_TRUE(containsCaseInsensitive("Welcome to STRASSE", "straße"));
    EXPECT_FALSE(containsCaseInsensitive("abc", "abd"));
}

TEST(TextTest, CountsAndCutsWholeCharacters) {
    const std::string family = "👨‍👩‍👧"; // one grapheme, five code points
    EXPECT_EQ(characterCount(family + "ab"), 3u);
    EXPECT_EQ(characterCount("e\u0301"), 1u);
    EXPECT_EQ(characterCount("a\r\nb\n\r"), 5u);
    EXPECT_EQ(characterCount("验证\r\n码\u00e9"), 5u);
    EXPECT_EQ(prefixCharacters("ab\r\ncd", 3), "ab\r\n");
    // A character that the next code point extends is never cut apart.
    EXPECT_EQ(prefixCharacters("码e\u0301x", 2), "码e\u0301");
    EXPECT_EQ(characterCount("\xff\xfe"), 2u);
    EXPECT_EQ(prefixCharacters(family + "ab", 1), family);
    EXPECT_EQ(prefixCharacters("中文字符", 2), "中文");
    EXPECT_EQ(prefixCharacters("ab", 5), "ab");
    EXPECT_EQ(suffixCharacters("abc" + family, 2), "c" + family);
    EXPECT_EQ(suffixCharacters("123456", 3), "456");
    EXPECT_EQ(suffixCharacters("ab\r\ncd", 3), "\r\ncd");
    EXPECT_EQ(suffixCharacters("验证码", 2), "证码");
    EXPECT_EQ(suffixCharacters("ab", 5), "ab");
}

TEST(TextTest, ComparesUnderCanonicalEquivalence) {
    EXPECT_TRUE(canonicallyEqual("caf\u00e9", "cafe\u0301"));
    EXPECT_FALSE(canonicallyEqual("cafe", "caf\u00e9"));
}

TEST(TextTest, RepairsInvalidUtf8) {
    EXPECT_TRUE(isValidUtf8("中文"));
    EXPECT_FALSE(isValidUtf8("\xC3("));
    EXPECT_EQ(validUtf8("a\xC3("), "a\uFFFD(");
}

TEST(TextTest, MasksEveryOccurrenceOfASecret) {
    EXPECT_EQ(withoutSecret("key k3y, again k3yk3y", "k3y"), "key ***, again ******");
    EXPECT_EQ(withoutSecret("aaaa", "aa"), "******");
    EXPECT_EQ(withoutSecret("nothing to hide", ""), "nothing to hide");
}

TEST(TextTest, ReadsTextThatIsNotUtf8AsLatin1) {
    EXPECT_EQ(utf8OrLatin1("caf\xC3\xA9 \xE4\xB8\xAD"), "caf\u00e9 \u4e2d");
    EXPECT_EQ(utf8OrLatin1("caf\xE9 \xFF\x80!"), "caf\u00e9 \u00ff\u0080!");
    EXPECT_EQ(utf8OrLatin1(std::string_view("a\0b", 3)), std::string_view("a\0b", 3));
}

} // namespace
} // namespace tovrin::text
