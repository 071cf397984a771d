// The filter card over a store on fakes, with the chat endpoint's local
// stand-in behind the AI rule generator and the AI test.
#include "settings/EmailFilterCard.hpp"

#include "ai/ChatStandIn.hpp"
#include "settings/FilterLiveTest.hpp"
#include "settings/FilterPreview.hpp"
#include "settings/FilterRuleRow.hpp"
#include "settings/SettingsFilterFieldMenu.hpp"
#include "settings/SettingsMailPage.hpp"
#include "settings/SettingsOptionPillButton.hpp"
#include "settings/SettingsPillButton.hpp"
#include "settings/SettingsStatusBanner.hpp"
#include "settings/SettingsTextFieldBox.hpp"
#include "settings/SettingsToggleRow.hpp"
#include "support/app/SettingsPageDriver.hpp"

#include <QLabel>
#include <QTimer>

namespace tovrin {
namespace {

using testing::ChatStandIn;
using testing::SettingsPageDriver;
using Verdict = FilterRuleRow::Verdict;

// Builds an enabled rule. The id is chosen by the test, so that its row can be looked up with
// ruleRow(id) later.
EmailFilterRule rule(std::string id, EmailFilterField field, std::string pattern) {
    return {.id = std::move(id), .field = field, .pattern = std::move(pattern), .enabled = true};
}

class EmailFilterCardTest : public ::testing::Test {
protected:
    EmailFilterCard& start(EmailFilterConfig filter = {}) {
        VaultData vault;
        vault.settings.language = AppLanguage::en;
        vault.emailFilter = std::move(filter);
        vault.aiConfig.enabled = true;
        vault.aiConfig.baseURL = chat.baseURL();
        vault.aiConfig.model = "stand-in";
        vault.aiConfig.timeoutSeconds = 5;
        driver.start(std::move(vault), SettingsSection::mail);
        auto* page = static_cast<SettingsMailPage*>(driver.view->page(SettingsSection::mail));
        return *page->filterCard();
    }

    // Waits until a preview has finished and left a result. Not running is not enough by itself,
    // since that also holds before the first run.
    bool previewSettled(EmailFilterCard& card) {
        return driver.harness.waitUntil(
            [&] { return !card.preview()->isRunning() && card.preview()->result().has_value(); });
    }

    // Declared before the driver and so destroyed after it: the endpoint outlives the view and
    // store that send requests to it.
    ChatStandIn chat;
    SettingsPageDriver driver;
};

TEST_F(EmailFilterCardTest, TheGeneratorReplacesTheFilterAndLocksItsEditorsMeanwhile) {
    EmailFilterCard& card = start({.rules = {rule("old", EmailFilterField::from, "shop")}});
    AppStore& store = driver.harness.store();
    // The button needs a prompt with more than blanks in it: the empty field and the three spaces
    // typed next both leave it off.
    EXPECT_FALSE(card.generateButton()->isEnabled());
    SettingsPageDriver::type(card.promptField(), QStringLiteral("   "));
    EXPECT_FALSE(card.generateButton()->isEnabled());

    // The reply is queued before the click that asks for it. Its JSON holds github\\.com, which
    // decodes to the pattern github\.com, and the blanks around the summary are gone again in the
    // banner.
    chat.enqueue(ChatStandIn::completion(
        R"({"enabled":true,"otp_only":true,"mode":"allow","rules":[{"field":"from","pattern":"github\\.com"},{"field":"subject","pattern":"code"}],"summary":" Keep GitHub codes "})"));
    SettingsPageDriver::type(card.promptField(), QStringLiteral("Only keep GitHub codes"));
    card.generateButton()->click();
    // Nothing has waited on the event loop since the click, so this and the checks below see the
    // card while the request is still under way.
    EXPECT_EQ(card.generateButton()->title(), "Generating…");
    for (QWidget* editor : std::initializer_list<QWidget*>{
             card.enabledRow(), card.otpOnlyRow(), card.allowPill(), card.denyPill(),
             card.addRuleButton(), card.ruleRow("old")}) {
        EXPECT_FALSE(editor->isEnabled()) << editor->objectName().toStdString();
    }
    // The live test changes nothing in the stored filter, so it stays usable during generation.
    EXPECT_TRUE(card.liveTest()->bodyField()->isEnabled());

    ASSERT_TRUE(driver.harness.waitUntil([&] { return !driver.view->state().isGeneratingFilter; }));
    EXPECT_EQ(card.generatorBanner()->message(), "✓ Keep GitHub codes");
    const EmailFilterConfig& filter = store.vault().emailFilter;
    EXPECT_TRUE(filter.enabled && filter.otpOnly);
    ASSERT_EQ(filter.rules.size(), 2u);
    EXPECT_EQ(filter.rules[0].pattern, "github\\.com");
    // The rules were replaced, not added to: the old row is gone. The reply carries no ids, so the
    // new rows are found by the ids the store holds.
    EXPECT_EQ(card.ruleRow("old"), nullptr);
    ASSERT_NE(card.ruleRow(filter.rules[1].id), nullptr);
    EXPECT_TRUE(card.ruleRow(filter.rules[1].id)->isEnabled());
    EXPECT_TRUE(card.addRuleButton()->isEnabled());
    EXPECT_EQ(card.promptField()->text(), "Only keep GitHub codes");
    const auto requests = chat.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The request describes the filter as it was before, with the enabled rule "old" written as
    // "[on] from: shop".
    EXPECT_NE(requests[0].body.find("[on] from: shop"), std::string::npos);

    // A failure keeps the filter and says why, in the service's words.
    chat.enqueue({.status = 500, .body = "overloaded"});
    // The prompt was kept after the first run, so the button can be clicked again without typing.
    card.generateButton()->click();
    ASSERT_TRUE(driver.harness.waitUntil([&] { return !driver.view->state().isGeneratingFilter; }));
    EXPECT_EQ(card.generatorBanner()->message().toStdString(),
              "✗ AI request failed (HTTP 500): overloaded");
    EXPECT_EQ(store.vault().emailFilter.rules.size(), 2u);
}

TEST_F(EmailFilterCardTest, ThePreviewMarksMatchedAndInvalidRulesOnTheSample) {
    // The preview runs on the sample the card comes with, as nothing is typed before the first
    // checks. The second pattern lacks its closing parenthesis and cannot compile, while "." fails
    // only on an empty field.
    EmailFilterCard& card = start({.enabled = true,
                                   .mode = EmailFilterMode::allow,
                                   .rules = {rule("subject", EmailFilterField::subject, "GITHUB"),
                                             rule("broken", EmailFilterField::body, "(unclosed"),
                                             rule("to", EmailFilterField::to, "."),
                                             rule("from", EmailFilterField::from, "gitlab")}});
    ASSERT_TRUE(previewSettled(card));
    EXPECT_EQ(card.ruleRow("subject")->verdict(), Verdict::matched);
    EXPECT_EQ(card.ruleRow("broken")->verdict(), Verdict::invalid);
    EXPECT_EQ(card.ruleRow("broken")->statusDot()->toolTip(), "Invalid regex");
    // The sample has no recipient.
    EXPECT_EQ(card.ruleRow("to")->verdict(), Verdict::notMatched);
    EXPECT_EQ(card.ruleRow("from")->verdict(), Verdict::notMatched);
    EXPECT_EQ(card.ruleRow("from")->statusDot()->toolTip(), "Not matched");
    // In allow mode one matching rule is enough, even beside an invalid one and two that do not
    // match.
    EXPECT_EQ(card.liveTest()->verdict()->text(), "Allow");
    EXPECT_EQ(card.liveTest()->regexFinding()->text(), "849201");

    // The verdict follows the typing.
    SettingsPageDriver::type(card.liveTest()->subjectField(), QStringLiteral("Welcome"));
    SettingsPageDriver::type(card.liveTest()->bodyField(), QStringLiteral("Hello there"));
    // Typing into two fields changes the sample twice, so the wait is for the verdict itself and
    // not just for a finished preview. With the subject "Welcome" no rule matches any more, and
    // allow mode then blocks.
    ASSERT_TRUE(driver.harness.waitUntil([&] {
        return !card.preview()->isRunning() &&
               card.liveTest()->verdict()->text() == QStringLiteral("Block");
    }));
    EXPECT_EQ(card.ruleRow("subject")->verdict(), Verdict::notMatched);
    // The new body holds no code, so the finding is hidden. isVisibleTo asks only about the
    // widgets up to the live test, whether or not the window is on screen.
    EXPECT_FALSE(card.liveTest()->regexFinding()->isVisibleTo(card.liveTest()));

    // A new rule comes enabled, on Subject, empty, and is saved at once.
    card.addRuleButton()->click();
    // A copy of the last rule, since a new one goes to the end of the list.
    const EmailFilterRule added = driver.harness.store().vault().emailFilter.rules.back();
    EXPECT_EQ(added.field, EmailFilterField::subject);
    EXPECT_TRUE(added.enabled && added.pattern.empty());
    EXPECT_TRUE(driver.harness.store().hasPendingSave());
}

TEST_F(EmailFilterCardTest, ACatastrophicPatternLeavesTheWindowResponsive) {
    EmailFilterCard& card = start({.enabled = true});
    ASSERT_TRUE(previewSettled(card));
    // Forty letters a and a "!" are the worst case for (a+)+$. The a's can be split between the
    // two repeats in 2^39 ways, and a backtracking matcher may try them all before it gives up at
    // the "!".
    SettingsPageDriver::type(card.liveTest()->bodyField(),
                             QString(40, QLatin1Char('a')) + QLatin1Char('!'));
    ASSERT_TRUE(previewSettled(card));
    for (int i = 0; i < 4; ++i) {
        card.addRuleButton()->click();
    }
    // Copied once the four rules exist. The edits below change the vault's rules but not this
    // list, of which only the ids are used.
    const auto rules = driver.harness.store().vault().emailFilter.rules;
    ASSERT_TRUE(previewSettled(card));
    for (const EmailFilterRule& added : rules) {
        FilterRuleRow* row = card.ruleRow(added.id);
        // Passes the choice on directly, so no popup menu has to open.
        row->fieldMenu()->selected(QVariant(3)); // Body
        SettingsPageDriver::type(row->patternField(), QStringLiteral("(a+)+$"));
    }
    // Each of these patterns runs to the regex time limit on the sample, so
    // the preview takes a while; the GUI thread meanwhile goes on.
    EXPECT_TRUE(card.preview()->isRunning());
    bool handled = false;
    // A zero timer fires only when the event loop gets a turn, so handled becomes true only if the
    // GUI thread is free.
    QTimer::singleShot(0, [&] { handled = true; });
    ASSERT_TRUE(driver.harness.waitUntil([&] { return handled; }));
    // Still running here means that the timer was handled during the preview and not after it.
    EXPECT_TRUE(card.preview()->isRunning());

    // A pattern that runs out of time gets the same verdict as one that does not compile. Waiting
    // for it on the last row makes sure that the finished run included the last pattern typed.
    ASSERT_TRUE(driver.harness.waitUntil([&] {
        return !card.preview()->isRunning() &&
               card.ruleRow(rules.back().id)->verdict() == Verdict::invalid;
    }));
    for (const EmailFilterRule& added : rules) {
        EXPECT_EQ(card.ruleRow(added.id)->verdict(), Verdict::invalid);
    }
}

TEST_F(EmailFilterCardTest, TheAITestLabelsWhatTheModelFound) {
    EmailFilterCard& card = start();
    FilterLiveTest& live = *card.liveTest();
    // The issuer comes with blanks around it and is shown without them, joined to the code as
    // "GitHub · 849201".
    chat.enqueue(ChatStandIn::completion(
        R"({"is_verification":true,"has_otp":true,"issuer":" GitHub ","otp_code":"849201"})"));
    live.aiTestButton()->click();
    EXPECT_FALSE(live.aiTestButton()->isEnabled());
    EXPECT_EQ(live.aiTestButton()->title(), "Testing…");
    ASSERT_TRUE(driver.harness.waitUntil([&] { return !driver.view->state().isTestingFilterAI; }));
    EXPECT_EQ(live.banner()->message(), "✓ GitHub · 849201");

    // A reply may leave out the other fields when the mail is no verification.
    chat.enqueue(ChatStandIn::completion(R"({"is_verification":false})"));
    SettingsPageDriver::type(live.fromField(), QStringLiteral("\"Shop\" <news@shop.example>"));
    live.aiTestButton()->click();
    ASSERT_TRUE(driver.harness.waitUntil([&] { return !driver.view->state().isTestingFilterAI; }));
    EXPECT_EQ(live.banner()->message(), "✗ No verification code detected");
    const auto requests = chat.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The second request carries the sender typed just before the click, so the test uses the
    // fields' current content.
    EXPECT_NE(requests[1].body.find("shop.example"), std::string::npos);

    // Without subject and body there is nothing to test, although the From field is still filled.
    SettingsPageDriver::type(live.subjectField(), {});
    SettingsPageDriver::type(live.bodyField(), {});
    EXPECT_FALSE(live.aiTestButton()->isEnabled());
    // One blank is enough here, unlike in the generator's prompt, where blanks count as empty.
    SettingsPageDriver::type(live.subjectField(), QStringLiteral(" "));
    EXPECT_TRUE(live.aiTestButton()->isEnabled());
}

} // namespace
} // namespace tovrin
