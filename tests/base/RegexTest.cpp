#include "core/base/Regex.hpp"

#include "core/base/Text.hpp"

#include <chrono>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

TEST(RegexTest, UsesIcuSyntaxWithGroupsAndUtf16Positions) {
    const Regex pattern(R"((?<!\d)(\d{6})(?!\d))");
    const icu::UnicodeString subject = text::toUnicode("验证码：123456，请勿泄露 1234567");
    const auto matches = pattern.allMatches(subject);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].text(subject, 1), "123456");
    EXPECT_EQ(matches[0].start(), 4);
}

TEST(RegexTest, CaseInsensitiveOptionAndBadPatterns) {
    EXPECT_TRUE(Regex("github", {.caseInsensitive = true}).matchesSomewhere("From GitHub"));
    EXPECT_FALSE(Regex("github").matchesSomewhere("From GitHub"));
    EXPECT_THROW(Regex("(unclosed"), RegexSyntaxError);
    EXPECT_FALSE(Regex::tryCompile("[a-"));
}

TEST(RegexTest, ReplaceAllTakesTheReplacementLiterally) {
    const Regex tag("<([a-z]+)[^>]*>");
    const auto replaced = [&](std::string_view subject, std::string_view replacement) {
        return text::toUtf8(tag.replaceAll(text::toUnicode(subject), text::toUnicode(replacement)));
    };
    EXPECT_EQ(replaced("<p class=x>验证码<b>1234</b>", "$1\\"), "$1\\验证码$1\\1234</b>");
    EXPECT_EQ(replaced("no tags", " "), "no tags");
    EXPECT_EQ(replaced("<br>", ""), "");
}

TEST(RegexTest, TimeLimitStopsCatastrophicBacktracking) {
    const Regex pattern("^(a+)+$", {.timeLimit = untrustedPatternTimeLimit});
    const std::string subject = std::string(40, 'a') + "!";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(pattern.matchesSomewhere(subject), RegexTimeoutError);
    EXPECT_THROW(pattern.replaceAll(text::toUnicode(subject), ""), RegexTimeoutError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_TRUE(pattern.matchesSomewhere(std::string(40, 'a')));
}

} // namespace
} // namespace tovrin
