#include "core/text/L10n.hpp"

#include "tests/vault/VaultFixtures.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using testing::ScopedEnvironment;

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
        EXPECT_EQ(L10n::forPreferredLanguages(testCase.languages).isEnglish(), testCase.english)
            << (testCase.languages.empty() ? "(none)" : testCase.languages.front());
    }
    EXPECT_FALSE(L10n(AppLanguage::zh).isEnglish());
    EXPECT_TRUE(L10n(AppLanguage::en).isEnglish());
}

TEST(L10nTest, PreferredLanguagesComeFromLanguageThenTheLocaleVariables) {
    using Env = std::optional<std::string>;
    const struct {
        Env language, lcAll, lcMessages, lang;
        std::vector<std::string> expected;
    } cases[] = {
        {"zh_CN:en_US", "en_US.UTF-8", Env{}, Env{}, {"zh_CN", "en_US"}},
        {"", "en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", {"en_GB.UTF-8"}},
        {Env{}, "", "zh_TW.UTF-8", "en_US.UTF-8", {"zh_TW.UTF-8"}},
        {":", Env{}, Env{}, "zh_HK", {"zh_HK"}},
        {Env{}, Env{}, Env{}, Env{}, {}},
    };
    for (const auto& testCase : cases) {
        ScopedEnvironment language("LANGUAGE", testCase.language);
        ScopedEnvironment lcAll("LC_ALL", testCase.lcAll);
        ScopedEnvironment lcMessages("LC_MESSAGES", testCase.lcMessages);
        ScopedEnvironment lang("LANG", testCase.lang);
        EXPECT_EQ(L10n::systemPreferredLanguages(), testCase.expected);
    }
    ScopedEnvironment language("LANGUAGE", "zh_CN");
    EXPECT_FALSE(L10n(AppLanguage::system).isEnglish());
}

TEST(L10nTest, PickChoosesByLanguageWithChineseFirst) {
    EXPECT_EQ(L10n(AppLanguage::en).pick("中文", "English"), "English");
    EXPECT_EQ(L10n(AppLanguage::zh).pick("中文", "English"), "中文");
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
    EXPECT_EQ(en.languageLabel(AppLanguage::zh), "中文");
    EXPECT_EQ(zh.languageLabel(AppLanguage::system), "跟随系统");
    EXPECT_EQ(en.formatLabel(TotpPlaintextFormat::uriList), "otpauth:// Text");

    EXPECT_EQ(zh.decisionLabel("approved"), "已审批");
    EXPECT_EQ(en.decisionLabel("denied"), "Denied");
    EXPECT_EQ(en.decisionLabel("Allowed"), "Allowed");
    EXPECT_EQ(zh.decisionLabel("timeout"), "timeout");

    EXPECT_EQ(en.clearsIn(0), "Clears in 0s");
    EXPECT_EQ(zh.clearsIn(0), "0s 后清空");
    EXPECT_EQ(en.clearsIn(-5), "Clears in -5s");
    EXPECT_EQ(en.importedTwoFAItems(1), "Imported 1 2FA items");
    EXPECT_EQ(zh.importedTwoFAItems(12345), "已导入 12345 条 2FA");
}

} // namespace
} // namespace tovrin
