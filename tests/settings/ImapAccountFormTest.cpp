#include "settings/ImapAccountForm.hpp"

#include "core/text/L10n.hpp"
#include "settings/SettingsViewState.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using enum ImapProviderPreset;

TEST(ImapAccountFormTest, ReadsThePortAndRefusesOneOutsideTheRange) {
    struct Case {
        const char* field;
        std::optional<std::int64_t> port;
    };
    const Case cases[] = {
        {"993", 993},
        {"+993", 993},
        {"143", 143},
        {"1", 1},
        {"65535", 65535},
        {"", 993},
        {"abc", 993},
        {" 993", 993},
        {"99 3", 993},
        {"+", 993},
        {"-5", std::nullopt},
        {"0", std::nullopt},
        {"-0", std::nullopt},
        {"65536", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ImapAccountForm::port(test.field), test.port) << '"' << test.field << '"';
    }
}

TEST(ImapAccountFormTest, PillsAddressesAndTypedHostsMoveTheOtherFields) {
    SettingsViewState state;
    ASSERT_EQ(state.newPreset, qq);
    state.newPort = "143";

    // An address at a known domain picks its provider; the port stays.
    ImapAccountForm::emailEdited(state, "someone@gmail.com");
    EXPECT_EQ(state.newPreset, gmail);
    EXPECT_EQ(state.newHost, host(gmail));
    EXPECT_EQ(state.newPort, "143");

    // An unknown domain changes nothing.
    state.newHost = "imap.gmail.com";
    ImapAccountForm::emailEdited(state, "someone@example.org");
    EXPECT_EQ(state.newPreset, gmail);

    // Custom empties a preset's host, and every pill resets the port.
    ImapAccountForm::choosePreset(state, custom);
    EXPECT_EQ(state.newHost, "");
    EXPECT_EQ(state.newPort, "993");

    // A host typed by hand survives Custom.
    ImapAccountForm::choosePreset(state, outlook);
    ImapAccountForm::hostEdited(state, "mail.example.org");
    EXPECT_EQ(state.newPreset, custom);
    ImapAccountForm::choosePreset(state, custom);
    EXPECT_EQ(state.newHost, "mail.example.org");

    // Typing a preset's host again does not bring the preset back.
    ImapAccountForm::hostEdited(state, host(outlook));
    EXPECT_EQ(state.newPreset, custom);

    // Editing the preset's own host (blanks aside) keeps it.
    ImapAccountForm::choosePreset(state, icloud);
    ImapAccountForm::hostEdited(state, " " + host(icloud) + " ");
    EXPECT_EQ(state.newPreset, icloud);
}

TEST(ImapAccountFormTest, BuildsTheAccountWithTheProviderAsDefaultLabel) {
    SettingsViewState state;
    state.newEmail = " me@qq.com ";
    state.newPassword = " app pass ";
    state.newHost = " imap.qq.com";

    const ImapAccount chinese = ImapAccountForm::account(state, 993, L10n(AppLanguage::zh));
    EXPECT_EQ(chinese.label, "QQ 邮箱");
    EXPECT_EQ(chinese.username, "me@qq.com");
    EXPECT_EQ(chinese.host, "imap.qq.com");
    EXPECT_EQ(chinese.password, " app pass ");
    EXPECT_TRUE(chinese.useTLS);
    EXPECT_TRUE(chinese.enabled);
    EXPECT_EQ(chinese.id.size(), 36u);

    const ImapAccount english = ImapAccountForm::account(state, 143, L10n(AppLanguage::en));
    EXPECT_EQ(english.label, "QQ Mail");
    EXPECT_EQ(english.port, 143);
    EXPECT_NE(english.id, chinese.id);

    state.newLabel = "  Work  ";
    EXPECT_EQ(ImapAccountForm::account(state, 993, L10n(AppLanguage::en)).label, "Work");

    // Blanks count as filled; the account then has an empty user and host.
    SettingsViewState blanks;
    blanks.newEmail = blanks.newPassword = blanks.newHost = " ";
    EXPECT_TRUE(ImapAccountForm::isComplete(blanks));
    blanks.isTestingImap = true;
    EXPECT_FALSE(ImapAccountForm::isComplete(blanks));
}

} // namespace
} // namespace tovrin
