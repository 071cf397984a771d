// Realistic verification mails, read end to end: parsed, then searched for a
// code and a sign-in link the way the mail sync does.
#include "core/base/Json.hpp"
#include "core/mail/EmailOtpExtractor.hpp"
#include "core/mime/MimeParser.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>

namespace tovrin {
namespace {

struct CorpusCase {
    const char* file;
    const char* from;
    const char* senderDomain;
    const char* subject;
    // Absent: the message has no readable date, so the parse time counts.
    std::optional<const char*> date;
    const char* text;
    const char* preview;
    std::optional<std::string> code;
    std::optional<std::string> link;
};

const CorpusCase corpus[] = {
    {"english-plain-code.eml", "Northwind Accounts <no-reply@Accounts.Northwind.example>",
     "accounts.northwind.example", "Your Northwind verification code", "2024-11-05T14:02:09Z",
     "Hi Ada,\nYour verification code is 482913.\nIt expires in 10 minutes. If you did not try "
     "to sign in,\nyou can ignore this message.\nThanks,\nThe Northwind team",
     "Hi Ada, Your verification code is 482913. It expires in 10 minutes. If you did not try to "
     "sign in, you can ignore this message. Thanks, The Northwind team",
     "482913", std::nullopt},
    {"english-code-first.eml", "\"Woodgrove Bank\" <security@woodgrove.example>",
     "woodgrove.example", "Your Woodgrove login", "2024-11-16T18:45:00Z",
     "731902 is your login code. For your security, never share it.\nCall us on 0800 555 0199 "
     "if this wasn't you.",
     "731902 is your login code. For your security, never share it. Call us on 0800 555 0199 if "
     "this wasn't you.",
     "731902", std::nullopt},
    {"chinese-gbk-base64.eml", "云帆科技 <service@yunfan.example.cn>", "yunfan.example.cn",
     "【云帆】登录验证码", "2024-11-05T14:15:30Z",
     "尊敬的用户：\n您好！您正在登录云帆账户，本次验证码为 739204，5分钟内有效。\n"
     "请勿将验证码告知他人。\n云帆科技\n2024年11月5日",
     "尊敬的用户： 您好！您正在登录云帆账户，本次验证码为 739204，5分钟内有效。 "
     "请勿将验证码告知他人。 云帆科技 2024年11月5日",
     "739204", std::nullopt},
    {"chinese-html-brackets.eml", "星辰账号 <account@xingchen.example.cn>", "xingchen.example.cn",
     "星辰账号安全提醒", "2024-11-15T12:30:00Z",
     "您正在进行登录确认，动态码【825163】，请在10分钟内完成验证。\n如非本人操作，请忽略本邮件。",
     "您正在进行登录确认，动态码【825163】，请在10分钟内完成验证。 如非本人操作，请忽略本邮件。",
     "825163", std::nullopt},
    {"quoted-printable-utf8.eml", "星河银行 <notice@xinghe-bank.example>", "xinghe-bank.example",
     "星河银行 安全码", "2024-11-08T03:20:00Z",
     "您好，\n您的安全码是：615 302\n（10 分钟内有效）\nYour security code: 615-302",
     "您好， 您的安全码是：615 302 （10 分钟内有效） Your security code: 615-302", "615302",
     std::nullopt},
    {"multipart-alternative-link.eml", "\"Contoso\" <hello@contoso.example>", "contoso.example",
     "Sign in to Contoso", "2024-11-06T14:30:00Z",
     "Click the link below to sign in to Contoso:\n"
     "https://app.contoso.example/auth/magic?token=Zx81Qa\nThis link expires in 15 minutes.\n"
     "Unsubscribe: https://contoso.example/unsubscribe?u=42",
     "Click the link below to sign in to Contoso: "
     "https://app.contoso.example/auth/magic?token=Zx81Qa This link expires in 15 minutes. "
     "Unsubscribe: https://contoso.example/unsubscribe?u=",
     std::nullopt, "https://app.contoso.example/auth/magic?token=Zx81Qa"},
    {"html-only-css.eml", "Fabrikam Security <security@fabrikam.example>", "fabrikam.example",
     "Sign in to Fabrikam", "2024-11-07T07:00:00Z",
     "Sign in to Fabrikam\nRequested on 7 Nov 2024, 08:00 from Berlin.\nNov\n2024\n"
     "Enter this code to finish signing in:\n580 417\n&copy; 2024 Fabrikam & Partners",
     "Sign in to Fabrikam Requested on 7 Nov 2024, 08:00 from Berlin. Nov 2024 Enter this code "
     "to finish signing in: 580 417 &copy; 2024 Fabrikam & Partners",
     "580417", std::nullopt},
    {"magic-link-html.eml", "Litware <noreply@litware.example>", "litware.example",
     "Log in to Litware", "2024-11-17T06:00:00Z",
     "https://litware.example\nYour magic sign-in link\nHi Ada, click below to log in to "
     "Litware. The link works once and expires in 10 minutes.\n"
     "Verify (https://cdn.litware.example/img/button-verify.png)\n"
     "Log in to Litware "
     "(https://accounts.litware.example/session/confirm?client=web&code=Qm9vaw)\n"
     "Or paste this address: "
     "https://accounts.litware.example/session/confirm?client=web&code=Qm9vaw.\n"
     "Need help? Visit our help centre (https://help.litware.example/login) .\n"
     "Twitter (https://twitter.com/litware) | LinkedIn "
     "(https://www.linkedin.com/company/litware) | support@litware.example\n"
     "Privacy (https://litware.example/privacy) &middot; Unsubscribe "
     "(https://litware.example/u/unsubscribe?id=9)",
     "https://litware.example Your magic sign-in link Hi Ada, click below to log in to Litware. "
     "The link works once and expires in 10 minutes. Verify "
     "(https://cdn.litware.example/img/but",
     std::nullopt, "https://accounts.litware.example/session/confirm?client=web&code=Qm9vaw"},
    {"nested-attachments.eml", "Tailspin Travel <bookings@tailspin.example>", "tailspin.example",
     "Confirm your booking", "2024-11-11T10:00:00Z",
     "Please confirm your booking with the confirmation code 7Q4K2M.",
     "Please confirm your booking with the confirmation code 7Q4K2M.", "7Q4K2M", std::nullopt},
    {"subject-iso-2022-jp.eml", "さくら会員サービス <members@sakura.example.jp>",
     "sakura.example.jp", "認証コードのお知らせ", "2024-11-08T22:45:12Z",
     "ログイン用の認証コード\nYour one-time password is 904 771",
     "ログイン用の認証コード Your one-time password is 904 771", "904771", std::nullopt},
    {"subject-mixed-charsets.eml", "Служба поддержки <support@help-desk.example.ru>",
     "help-desk.example.ru", "帳號登入通知Vérification “sûre”", "2024-11-10T13:05:00Z",
     "Ваш код подтверждения: 5521\nYour confirmation code is 5521",
     "Ваш код подтверждения: 5521 Your confirmation code is 5521", "5521", std::nullopt},
    {"bad-charset-names.eml", "Café Bot <bot@cafe.example>", "cafe.example", "Code für Sie",
     "2024-11-12T12:00:00Z", "Ihr Bestätigungscode: 3390\nGrüße aus dem Café",
     "Ihr Bestätigungscode: 3390 Grüße aus dem Café", std::nullopt, std::nullopt},
    {"truncated-multipart.eml", "Woodgrove <alerts@woodgrove.example>", "woodgrove.example",
     "Login code", "2024-11-14T07:59:59Z", "Your login code is 246810. Do",
     "Your login code is 246810. Do", "246810", std::nullopt},
    {"malformed-headers.eml", "Renée <renee@exemple.example>", "exemple.example",
     "Passcode for   your account", std::nullopt, "Your passcode is AB12CD",
     "Your passcode is AB12CD", "AB12CD", std::nullopt},
    {"headers-only.eml", "nobody", "", "not base64!", std::nullopt, "", "", std::nullopt,
     std::nullopt},
};

std::string readMessage(const char* file) {
    std::ifstream stream(std::string(TOVRIN_TEST_DATA_DIR) + "/mail/" + file, std::ios::binary);
    EXPECT_TRUE(stream) << file;
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

TEST(MailCorpusTest, EveryMessageGivesItsSenderTextCodeAndLink) {
    const Date parsedAt = dateFromSeconds(1'800'000'000);
    for (const auto& message : corpus) {
        SCOPED_TRACE(message.file);
        const ParsedEmail email =
            MimeParser::parse(readMessage(message.file), [&] { return parsedAt; });
        EXPECT_EQ(email.from, message.from);
        EXPECT_EQ(email.senderDomain, message.senderDomain);
        EXPECT_EQ(email.subject, message.subject);
        EXPECT_EQ(email.receivedAt, message.date ? *json::parseDate(*message.date) : parsedAt);
        EXPECT_EQ(email.combinedText, message.text);
        EXPECT_EQ(email.preview, message.preview);

        const RegexOtpResult found = EmailOtpExtractor::extract(email.subject, email.combinedText);
        EXPECT_EQ(found.otpCode, message.code);
        EXPECT_EQ(found.magicLink, message.link);
    }
}

} // namespace
} // namespace tovrin
