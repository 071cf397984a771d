#include "core/mail/EmailOtpExtractor.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace tovrin {
namespace {

TEST(EmailOtpExtractorTest, FindsTheCodeTheMailCarries) {
    struct Case {
        const char* name;
        const char* subject;
        const char* body;
        std::optional<std::string> code;
    };
    const Case cases[] = {
        {"phrase, is, digits", "", "Your verification code is 123456.", "123456"},
        {"phrase, colon, halves joined by a hyphen", "", "Verification code: 123-456", "123456"},
        {"halves joined by a tab", "", "Security code:\t123\t456", "123456"},
        {"letters and digits", "", "Your login code: A7K9QZ", "A7K9QZ"},
        {"Chinese phrase with full-width comma", "", "您的验证码为1234，请勿泄露。", "1234"},
        {"Chinese phrase after a closing bracket", "【云帆】验证码】 889900", "", "889900"},
        {"code before the phrase", "", "654321 is your login code", "654321"},
        {"code in corner brackets", "", "您正在登录，动态码【887766】，5分钟内有效", "887766"},
        {"the subject goes before the body", "Your OTP is 778899", "verification code is 111222",
         "778899"},
        {"a year is no code", "", "Your verification code: 2024", std::nullopt},
        {"after a refused year the next pattern goes on", "",
         "Your verification code: 2024\n【5678】", "5678"},
        {"2040 is no longer a year", "", "Your verification code: 2040", "2040"},
        {"seven letters are refused", "", "Your verification code is ABCDEFG", std::nullopt},
        {"nine digits are too many", "", "Your verification code is 123456789", std::nullopt},
        {"a likely mail falls back to six digits in the subject", "Verify: 246810 for Acme",
         "Welcome!", "246810"},
        {"a likely mail falls back to a line holding only the code", "Sign in to Acme",
         "Hello,\n\n  123 456  \n\nThanks", "123456"},
        {"any line break separates lines", "Sign in to Acme", "Hello\u2028 4321 \u2028bye", "4321"},
        {"a refused line does not end the fallback", "Sign in to Acme", "2024\n19-84-22", "198422"},
        {"no keyword, no fallback", "Order 123456 shipped", "Thanks for your order\n654321",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EmailOtpExtractor::extract(c.subject, c.body).otpCode, c.code);
    }
}

TEST(EmailOtpExtractorTest, PlausibleCodesHaveFourToEightCharactersAndADigit) {
    struct Case {
        const char* candidate;
        bool plausible;
    };
    const Case cases[] = {
        {"123", false},
        {"1234", true},
        {"12345678", true},
        {"123456789", false},
        {"ABCDEFG", false},
        {"A1B2C3", true},
        {"1990", false},
        {"2039", false},
        {"1989", true},
        {"2040", true},
        {"+199", true},
        {"٣٣٣٣", true},
        {"e\u0301e\u0301e\u03011", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EmailOtpExtractor::isPlausibleCode(c.candidate), c.plausible) << c.candidate;
    }
}

TEST(EmailOtpExtractorTest, PicksTheBestScoringSignInLink) {
    struct Case {
        const char* name;
        const char* subject;
        const char* body;
        std::optional<std::string> link;
    };
    const Case cases[] = {
        {"trailing punctuation is cut", "Hello", "Go to https://a.example/verify?token=abc.!",
         "https://a.example/verify?token=abc"},
        {"a score of 4 is not enough in an ordinary mail", "Hello", "https://a.example/login/auth",
         std::nullopt},
        {"a score of 4 is enough in a likely mail", "Your verification",
         "https://a.example/login/auth", "https://a.example/login/auth"},
        {"excluded whatever the score", "Sign in to Acme",
         "https://a.example/verify?token=1&UNSUBSCRIBE=1 https://a.example/magic/verify.png",
         std::nullopt},
        {"of equal scores the first wins", "Sign in to Acme",
         "https://a.example/login https://b.example/login", "https://a.example/login"},
        {"a higher score later wins", "Sign in to Acme",
         "https://a.example/login https://b.example/login?token=7",
         "https://b.example/login?token=7"},
        {"links end at brackets and quotes", "Sign in to Acme",
         "(https://a.example/magic/abc) \"https://b.example/x\"", "https://a.example/magic/abc"},
        {"long links earn a point", "Hello",
         "https://a.example/verify https://a.example/verify/0123456789012345678901",
         "https://a.example/verify/0123456789012345678901"},
        {"the short social host is excluded, hosts that contain it are not", "Sign in",
         "https://t.co/verify?token=1 https://login.northwindsoft.com/verify?token=1",
         "https://login.northwindsoft.com/verify?token=1"},
        {"links in the subject do not count", "https://a.example/verify?token=1", "no link",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EmailOtpExtractor::extract(c.subject, c.body).magicLink, c.link);
    }
}

TEST(EmailOtpExtractorTest, RecognisesVerificationMails) {
    struct Case {
        const char* subject;
        const char* body;
        bool likely;
    };
    const Case cases[] = {
        {"VERIFY your address", "", true},
        {"Weekly digest", "Your One-Time password", true},
        {"", "【云帆】您的验证码", true},
        {"账户提醒", "请确认登录", true},
        {"Weekly digest", "Nothing to see here", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EmailOtpExtractor::extract(c.subject, c.body).likelyVerificationEmail, c.likely)
            << c.subject << " / " << c.body;
    }
}

} // namespace
} // namespace tovrin
