// The AI page over a store on fakes, with the chat endpoint's local stand-in.
#include "settings/SettingsAiPage.hpp"

#include "ai/ChatStandIn.hpp"
#include "settings/SettingsInlineFieldIconButton.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsPillButton.hpp"
#include "settings/SettingsSecureFieldBox.hpp"
#include "settings/SettingsStatusBanner.hpp"
#include "settings/SettingsTextFieldBox.hpp"
#include "settings/SettingsToggleRow.hpp"
#include "support/app/SettingsPageDriver.hpp"

namespace tovrin {
namespace {

using testing::ChatStandIn;
using testing::SettingsPageDriver;

class SettingsAiPageTest : public ::testing::Test {
protected:
    SettingsAiPage& start() {
        VaultData vault;
        vault.settings.language = AppLanguage::en;
        vault.aiConfig.enabled = true;
        vault.aiConfig.baseURL = chat.baseURL();
        vault.aiConfig.model = "stand-in";
        vault.aiConfig.apiKey = "sk-local-key";
        vault.aiConfig.timeoutSeconds = 5;
        driver.start(std::move(vault), SettingsSection::ai);
        return *static_cast<SettingsAiPage*>(driver.view->page(SettingsSection::ai));
    }

    // Clicks the test button, waits for the end of the test and returns the banner's text with its
    // ✓ or ✗. A reply must be queued beforehand if the test is to reach the endpoint. The checks
    // are EXPECTs because GoogleTest's ASSERT macros do not compile in a function that returns a
    // value.
    std::string runTest(SettingsAiPage& page) {
        page.testButton()->click();
        EXPECT_FALSE(page.testButton()->isEnabled());
        EXPECT_EQ(page.testButton()->title(), "Testing…");
        // On a second run this shows that the banner of the first is taken away when a new test
        // begins.
        EXPECT_FALSE(page.banner()->isVisibleTo(&page));
        EXPECT_TRUE(driver.harness.waitUntil([&] { return !driver.view->state().isTestingAI; }));
        EXPECT_TRUE(page.testButton()->isEnabled());
        return page.banner()->message().toStdString();
    }

    ChatStandIn chat;
    SettingsPageDriver driver;
};

TEST_F(SettingsAiPageTest, TheConnectionTestShowsTheReplyOrTheServicesError) {
    SettingsAiPage& page = start();
    // The reply is shown as it came, JSON and all, only without the blanks and the newline around
    // it.
    chat.enqueue(ChatStandIn::completion("  {\"ok\": true, \"reply\": \"connected\"}\n"));
    EXPECT_EQ(runTest(page), "✓ {\"ok\": true, \"reply\": \"connected\"}");
    EXPECT_TRUE(page.banner()->showsSuccess());
    const auto requests = chat.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The stored key travels as a bearer token.
    EXPECT_EQ(requests[0].header("Authorization").value_or(""), "Bearer sk-local-key");

    chat.enqueue({.status = 401, .body = "bad key"});
    EXPECT_EQ(runTest(page), "✗ AI request failed (HTTP 401): bad key");
    EXPECT_FALSE(page.banner()->showsSuccess());

    // Switched off, the test fails before any request; the fields stay.
    page.enabledRow()->toggleRequested(false);
    EXPECT_FALSE(driver.harness.store().vault().aiConfig.enabled);
    EXPECT_EQ(runTest(page),
              "✗ AI is not configured (set Base URL, Model and API Key in Settings or the CLI)");
    // Still the two requests from the runs before, so the third sent none.
    EXPECT_EQ(chat.requests().size(), 2u);
    EXPECT_EQ(page.modelField()->text(), "stand-in");
}

TEST_F(SettingsAiPageTest, FieldsSaveAsTypedAndTheKeyOpensOnlyAfterAuthentication) {
    SettingsAiPage& page = start();
    AppStore& store = driver.harness.store();
    SettingsPageDriver::type(page.modelField(), QStringLiteral(" gpt-x "));
    // The blanks around the name are stored too: nothing is trimmed while the user types.
    EXPECT_EQ(store.vault().aiConfig.model, " gpt-x ");
    EXPECT_TRUE(store.hasPendingSave());

    SettingsSecureFieldBox& key = *page.apiKeyField();
    EXPECT_FALSE(key.isRevealed());
    // Copying needs the owner's consent as well, which arrives through the event loop, hence the
    // wait. The key stays hidden meanwhile.
    key.copyButton()->click();
    ASSERT_TRUE(driver.harness.waitUntil([&] { return key.justCopied(); }));
    EXPECT_EQ(driver.harness.clipboard->text().value_or(""), "sk-local-key");
    // One prompt so far, for the same purpose as revealing. The list is read before the reveal
    // button is clicked, so it covers the copy alone.
    EXPECT_EQ(driver.harness.authenticator->promptedPurposes(),
              std::vector{OwnerCheckPurpose::revealSecret});
    key.revealButton()->click();
    ASSERT_TRUE(driver.harness.waitUntil([&] { return key.isRevealed(); }));
}

TEST_F(SettingsAiPageTest, APlainHttpAddressOfAnotherMachineIsWarnedAboutAndStillKept) {
    SettingsAiPage& page = start();
    auto* warning = driver.find<SettingsLabel>(QStringLiteral("aiBaseURLWarning"));
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->isVisibleTo(&page)) << chat.baseURL();
    struct Case {
        const char* address;
        bool warned;
    };
    // Plain http is warned about unless the host is this machine, by name or as the IPv6 loopback;
    // https is not. The cases run on one page in this order, so the warning turns on, off, on and
    // off again.
    const Case cases[] = {
        {"http://192.168.1.20:11434/v1", true}, {"https://api.example.com/v1", false},
        {"http://llm.example.com/v1", true},    {"http://localhost:11434/v1", false},
        {"http://[::1]:8080/v1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        SettingsPageDriver::type(page.baseURLField(), QString::fromUtf8(c.address));
        // A warned address is saved like any other.
        EXPECT_EQ(driver.harness.store().vault().aiConfig.baseURL, c.address);
        // The same line, shown or hidden in place.
        EXPECT_EQ(driver.find<SettingsLabel>(QStringLiteral("aiBaseURLWarning")), warning);
        EXPECT_EQ(warning->isVisibleTo(&page), c.warned);
        // The hidden line has its text emptied as well.
        EXPECT_EQ(warning->text(), c.warned ? QStringLiteral("This address is not encrypted: the "
                                                             "API key would travel in the clear")
                                            : QString());
    }
}

} // namespace
} // namespace tovrin
