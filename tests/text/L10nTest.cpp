/*
 * Checks how an L10n settles on Chinese or English and how its texts follow that choice. The
 * language comes from an explicit AppLanguage, from a list of preferred languages, or from the
 * process's environment, and each getter then picks its text by it. The core's errors take another
 * path: they describe themselves in Chinese, and coreError turns that description into English or
 * hands it back. The expected strings are spelled out in full, so a changed wording in either
 * language fails here.
 */
#include "core/text/L10n.hpp"

#include "core/imap/ImapError.hpp"
#include "core/net/HttpClient.hpp"
#include "core/sync/WebDavSyncError.hpp"
#include "core/totp/TotpError.hpp"
#include "core/vault/VaultCryptoError.hpp"
#include "core/vault/VaultRepositoryError.hpp"
#include "tests/vault/VaultFixtures.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using testing::ScopedEnvironment;

// The first entry alone decides: {"ja-JP", "zh"} gives English although Chinese comes second, and
// an empty list gives English too. The match ignores case and accepts both "-" and "_" after "zh",
// while a lone "z" is too short to count.
TEST(L10nTest, SystemLanguageFollowsTheFirstPreferredLanguageOnly) {
    const struct {
        std::vector<std::string> languages;
        bool english;
    } cases[] = {
        {{"zh-Hans-CN"}, false}, {{"ZH-TW"}, false},      {{"zh_CN.UTF-8"}, false},
        {{"en-US"}, true},       {{"ja-JP", "zh"}, true}, {{}, true},
        {{"C"}, true},           {{"z"}, true},
    };
    for (const auto& testCase : cases) {
        // The failure message names the first language, and has to test for the empty list first
        // because front() on an empty vector is undefined.
        EXPECT_EQ(L10n::forPreferredLanguages(testCase.languages).isEnglish(), testCase.english)
            << (testCase.languages.empty() ? "(none)" : testCase.languages.front());
    }
    EXPECT_FALSE(L10n(AppLanguage::zh).isEnglish());
    EXPECT_TRUE(L10n(AppLanguage::en).isEnglish());
}

// A LANGUAGE that yields entries beats the locale variables; after it LC_ALL, LC_MESSAGES and LANG
// are tried in that order and the first usable one is the whole answer. An empty variable counts
// as absent, and so does a LANGUAGE of ":", which splits into no entries and lets LANG's "zh_HK"
// through.
TEST(L10nTest, PreferredLanguagesComeFromLanguageThenTheLocaleVariables) {
    using Env = std::optional<std::string>;
    const struct {
        Env language, lcAll, lcMessages, lang;
        // Values are expected as written, with their ".UTF-8" suffix; reading the language out of
        // them is left to forPreferredLanguages.
        std::vector<std::string> expected;
    } cases[] = {
        {"zh_CN:en_US", "en_US.UTF-8", Env{}, Env{}, {"zh_CN", "en_US"}},
        {"", "en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", {"en_GB.UTF-8"}},
        {Env{}, "", "zh_TW.UTF-8", "en_US.UTF-8", {"zh_TW.UTF-8"}},
        {":", Env{}, Env{}, "zh_HK", {"zh_HK"}},
        {Env{}, Env{}, Env{}, Env{}, {}},
    };
    for (const auto& testCase : cases) {
        // All four variables are given a state in every pass, so that the settings of the machine
        // running the test cannot decide a case. The objects must stay alive until the expectation
        // below has read the environment.
        ScopedEnvironment language("LANGUAGE", testCase.language);
        ScopedEnvironment lcAll("LC_ALL", testCase.lcAll);
        ScopedEnvironment lcMessages("LC_MESSAGES", testCase.lcMessages);
        ScopedEnvironment lang("LANG", testCase.lang);
        EXPECT_EQ(L10n::systemPreferredLanguages(), testCase.expected);
    }
    // LANGUAGE outranks the other three, so setting it alone is enough to make the system choice
    // Chinese whatever they hold.
    ScopedEnvironment language("LANGUAGE", "zh_CN");
    EXPECT_FALSE(L10n(AppLanguage::system).isEnglish());
}

TEST(L10nTest, PickChoosesByLanguageWithChineseFirst) {
    // The Chinese text is the first argument and the English one the second. Both are plain
    // strings, so a call with the two swapped would still compile and show the wrong language.
    EXPECT_EQ(L10n(AppLanguage::en).pick("中文", "English"), "English");
    EXPECT_EQ(L10n(AppLanguage::zh).pick("中文", "English"), "中文");
    // Two objects are equal when they settle on the same language, whether it was named outright
    // or found in a list.
    EXPECT_EQ(L10n(AppLanguage::en), L10n::forPreferredLanguages({"en"}));
    EXPECT_NE(L10n(AppLanguage::en), L10n(AppLanguage::zh));
}

TEST(L10nTest, ParametrisedGettersSelectByCaseThenLanguage) {
    const L10n zh(AppLanguage::zh);
    const L10n en(AppLanguage::en);
    EXPECT_EQ(en.policyShortLabel(AiAccessPolicy::prompt), "Ask");
    EXPECT_EQ(zh.policyShortLabel(AiAccessPolicy::allow), "自动");
    EXPECT_EQ(en.policyLabel(AiAccessPolicy::deny), "Deny AI");
    EXPECT_EQ(zh.policyLabel(AiAccessPolicy::prompt), "需验证身份");
    EXPECT_EQ(en.policyLabel(AiAccessPolicy::prompt), "Ask to Authenticate");
    EXPECT_EQ(zh.kindLabel(CredentialKind::login), "账号密码");
    // A language is listed under its own name, so Chinese reads "中文" in the English interface too,
    // whereas the entry for the system language is translated.
    EXPECT_EQ(en.languageLabel(AppLanguage::zh), "中文");
    EXPECT_EQ(zh.languageLabel(AppLanguage::system), "跟随系统");
    EXPECT_EQ(en.formatLabel(TotpPlaintextFormat::uriList), "otpauth:// Text");

    // Decisions arrive as strings rather than as an enum. One without a translation, such as
    // "timeout", comes back as it is, even in Chinese.
    EXPECT_EQ(zh.decisionLabel("approved"), "已审批");
    EXPECT_EQ(en.decisionLabel("denied"), "Denied");
    EXPECT_EQ(en.decisionLabel("Allowed"), "Allowed");
    EXPECT_EQ(zh.decisionLabel("timeout"), "timeout");

    // Numbers go into the text unchanged: -5 is not raised to 0, 1 gets no singular form, and
    // 12345 gets no thousands separator.
    EXPECT_EQ(en.clearsIn(0), "Clears in 0s");
    EXPECT_EQ(zh.clearsIn(0), "0s 后清空");
    EXPECT_EQ(en.clearsIn(-5), "Clears in -5s");
    EXPECT_EQ(en.importedTwoFAItems(1), "Imported 1 2FA items");
    EXPECT_EQ(zh.importedTwoFAItems(12345), "已导入 12345 条 2FA");
}

TEST(L10nTest, CoreErrorsShowInTheInterfaceLanguage) {
    using RepositoryCode = VaultRepositoryError::Code;
    struct Case {
        // Serves as the input for both languages and as the expected result for Chinese.
        std::string chinese; // as the core describes it
        std::string english;
    };
    // Most inputs come from the error types themselves, not from copied strings, so rewording a
    // description in the core without updating the translation fails here. Carried details are
    // looked up in their turn, and full-width punctuation becomes ASCII: "/data/vault.enc（No space
    // left on device）" ends as "/data/vault.enc (No space left on device)". The refused IMAP
    // command shows the limit, since its "认证失败" stays Chinese in the English text.
    const Case cases[] = {
        {TotpError::invalidBase32().description(), "Invalid Base32 secret"},
        // A carried part that the table knows is translated too, in lower case.
        {TotpError::invalidURI("缺少 secret 参数").description(),
         "Invalid otpauth URI: missing secret parameter"},
        {TotpError::invalidURI("第 12 行").description(), "Invalid otpauth URI: line 12"},
        // Names keep their capitals inside another text.
        {TotpError::invalidMigrationPayload("Base64 解码失败").description(),
         "Could not read the Google Authenticator migration link: Base64 decoding failed"},
        {TotpError::invalidURI("暂仅支持 TOTP（收到 hotp）").description(),
         "Invalid otpauth URI: only TOTP is supported (got hotp)"},
        // A path and the system's reason are carried as they are.
        {VaultRepositoryError(RepositoryCode::writeFailed,
                              "/data/vault.enc（No space left on device）")
             .description(),
         "Could not write the file: /data/vault.enc (No space left on device)"},
        {VaultRepositoryError(RepositoryCode::keyUnavailable).description(),
         "The local key file .master.key is missing or invalid: the existing vault cannot be "
         "opened"},
        {VaultCryptoError(VaultCryptoError::Code::invalidEnvelope).description(),
         "Invalid encrypted file format"},
        {VaultCryptoError(VaultCryptoError::Code::decryptionFailed).description(),
         "Decryption failed (wrong key or passphrase, or the file is damaged)"},
        // A server's own words stay; nested descriptions translate.
        {ImapError::connectionFailed("Connection refused").description(),
         "IMAP connection failed: Connection refused"},
        {ImapError::commandRejected("[AUTHENTICATIONFAILED] 认证失败").description(),
         "IMAP server refused: [AUTHENTICATIONFAILED] 认证失败"},
        {WebDavSyncError::networkError("请求超时").description(),
         "WebDAV network error: the request timed out"},
        {WebDavSyncError::networkError(
             HttpTransportError(HttpTransportError::Kind::headersTooLarge, "").description())
             .description(),
         "WebDAV network error: the server's reply headers are too large"},
        // Texts the table does not know come back unchanged.
        {"WebDAV HTTP 507: Insufficient Storage", "WebDAV HTTP 507: Insufficient Storage"},
        {"未知的错误", "未知的错误"},
        {"", ""},
    };
    const L10n english(AppLanguage::en);
    const L10n chinese(AppLanguage::zh);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chinese);
        EXPECT_EQ(english.coreError(c.chinese), c.english);
        // In Chinese the description must come back untouched, as it already is in the interface
        // language.
        EXPECT_EQ(chinese.coreError(c.chinese), c.chinese);
    }
}

TEST(L10nTest, TheTotpSubtitleFollowsTheLanguage) {
    const auto item = [](std::string issuer, std::string account) {
        // Eight digits and 60 seconds differ from the usual 6 and 30, so a subtitle that ignored
        // the item and printed the defaults would be noticed.
        return TotpItem("t", issuer, account, "JBSWY3DPEHPK3PXP", 8, 60, TotpAlgorithm::sha1, false,
                        {}, {}, {});
    };
    const L10n english(AppLanguage::en);
    const L10n chinese(AppLanguage::zh);
    EXPECT_EQ(english.totpSubtitle(item("GitHub", "")), "8 digits · 60s");
    EXPECT_EQ(chinese.totpSubtitle(item("GitHub", "")), "8 位 · 60s");
    // An account without an issuer does not become the subtitle; the digits and the period are
    // shown, just as for an issuer without an account.
    EXPECT_EQ(english.totpSubtitle(item("", "alice")), "8 digits · 60s");
    // Issuer and account: the account is the subtitle in either language.
    EXPECT_EQ(english.totpSubtitle(item("GitHub", "alice")), "alice");
    EXPECT_EQ(chinese.totpSubtitle(item("GitHub", "alice")), "alice");
}

} // namespace
} // namespace tovrin
