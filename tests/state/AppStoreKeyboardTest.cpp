/*
 * Drives the store's key handler and checks both halves of its answer: the returned bool says
 * whether the key was taken, and the state afterwards shows what it did. Most tests seed a vault
 * through the fixture, start the store on it and count panel-close and settings requests in two
 * shared fields. The order of presses matters, since an open editor, a lock or the selected tab
 * changes what the same key does. Work that a key only starts, such as a mail sync or an unlock,
 * is awaited through the harness before its result is checked.
 */
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::StoreHarness;

const KeyPress returnKey{.key = KeyPress::Key::returnKey};

// The default secret yields a code. A test can pass another, such as "1", to get a row that has
// none.
TotpItem totp(std::string id, std::string issuer, std::string secret = "JBFHX9CSUMMI2IFV") {
    return TotpItem(std::move(id), issuer, "", secret, 6, 30, TotpAlgorithm::sha1, false, {}, {},
                    {});
}

class AppStoreKeyboardTest : public ::testing::Test {
protected:
    StoreHarness harness;
    int dismissals = 0;
    int settingsRequests = 0;

    // Writes the vault first and starts the store second, so the store finds the data on its first
    // load. The two callbacks are attached after the start, so the counters cover only what a test
    // does itself.
    AppStore& startWith(const std::function<void(VaultData&)>& fill) {
        VaultData vault;
        vault.settings.language = AppLanguage::en;
        vault.settings.mailPollIntervalMinutes = 0;
        // Runs after the defaults above, so a test's own settings win over them.
        fill(vault);
        harness.storage->writeAsOtherProcess(vault);
        auto& store = harness.start();
        store.onRequestDismissPanel = [this] { ++dismissals; };
        store.onRequestOpenSettings = [this] { ++settingsRequests; };
        return store;
    }

    EmailOtpRecord mail(std::string id, std::optional<std::string> code,
                        std::optional<std::string> link) {
        return EmailOtpRecord::make({.id = std::move(id),
                                     .from = "Shop <no-reply@shop.example>",
                                     .senderDomain = "shop.example",
                                     .receivedAt = harness.time->now(),
                                     .regexOtpCode = std::move(code),
                                     .regexMagicLink = std::move(link)});
    }
};

// One press undoes one layer: the editor goes first, and only a press that finds no editor asks
// for the panel to close.
TEST_F(AppStoreKeyboardTest, EscapeClosesTheEditorThenThePanel) {
    auto& store = startWith([](VaultData&) {});
    store.setActiveModal(ActiveModal::addTotp());
    EXPECT_TRUE(store.handleKeyDown({.key = KeyPress::Key::escape}));
    EXPECT_TRUE(store.activeModal().isNone());
    // Closing an editor raises this number and a dismiss request does not: it is 1 after the first
    // editor, still 1 after the dismissal, and 2 after the second editor.
    EXPECT_EQ(store.panelOpenNonce(), 1);
    EXPECT_EQ(dismissals, 0);
    EXPECT_TRUE(store.handleKeyDown({.key = KeyPress::Key::escape}));
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(store.panelOpenNonce(), 1);

    // Ctrl-W does the same, one step per press.
    store.setActiveModal(ActiveModal::addSecret(std::nullopt, CredentialKind::login));
    EXPECT_TRUE(store.handleKeyDown({.characters = "w", .control = true}));
    EXPECT_TRUE(store.activeModal().isNone());
    EXPECT_EQ(store.panelOpenNonce(), 2);
    EXPECT_TRUE(store.handleKeyDown({.characters = "w", .control = true}));
    EXPECT_EQ(dismissals, 2);
}

TEST_F(AppStoreKeyboardTest, CommandsChangeTabsOpenEditorsAndAskTheShell) {
    auto& store = startWith([](VaultData&) {});
    // Starts away from 0 so that the reset on a tab change shows. With index 0 here, the check for
    // 0 below would pass without any reset.
    store.setSelectedIndex(4);
    EXPECT_TRUE(store.handleKeyDown({.characters = "3", .control = true}));
    EXPECT_EQ(store.selectedTab(), MainTab::secrets);
    EXPECT_EQ(store.selectedIndex(), 0);
    // What Ctrl-N does depends on the tab: secrets opens a key-value editor, mail asks for the
    // settings and opens no editor, and codes opens the TOTP editor.
    EXPECT_TRUE(store.handleKeyDown({.characters = "n", .control = true}));
    EXPECT_EQ(store.activeModal(), ActiveModal::addSecret(std::nullopt, CredentialKind::kv));
    // With an editor open, a tab key goes to the editor.
    EXPECT_FALSE(store.handleKeyDown({.characters = "1", .control = true}));
    EXPECT_EQ(store.selectedTab(), MainTab::secrets);
    // The editor has to go before the next tab key, which would otherwise be refused like the one
    // above.
    store.setActiveModal(ActiveModal::none());

    EXPECT_TRUE(store.handleKeyDown({.characters = "2", .control = true}));
    EXPECT_TRUE(store.handleKeyDown({.characters = "n", .control = true}));
    EXPECT_EQ(settingsRequests, 1);
    EXPECT_TRUE(store.activeModal().isNone());
    EXPECT_TRUE(store.handleKeyDown({.characters = "1", .control = true}));
    EXPECT_TRUE(store.handleKeyDown({.characters = "n", .control = true}));
    EXPECT_EQ(store.activeModal(), ActiveModal::addTotp());

    store.setActiveModal(ActiveModal::none());
    // A lock refuses the tab keys but still lets Ctrl-comma through. The count reaches 2 because
    // Ctrl-N on the mail tab already made the first request.
    store.revealGate().setLocked(true);
    EXPECT_FALSE(store.handleKeyDown({.characters = "2", .control = true}));
    EXPECT_EQ(store.selectedTab(), MainTab::totp);
    EXPECT_TRUE(store.handleKeyDown({.characters = ",", .control = true}));
    EXPECT_EQ(settingsRequests, 2);
}

TEST_F(AppStoreKeyboardTest, CtrlRStartsAUserSyncAfterTheKeyIsTaken) {
    auto& store = startWith([](VaultData& vault) {
        // One enabled account is needed: without one a user sync ends at once in a toast asking
        // for an account.
        vault.imapAccounts = {ImapAccount{}};
        vault.imapAccounts[0].enabled = true;
    });
    EXPECT_TRUE(store.handleKeyDown({.characters = "r", .control = true}));
    // The handler has returned but the sync has not begun. Starting it inside the handler would
    // make this flag true already.
    EXPECT_FALSE(store.isSyncingMail());
    ASSERT_TRUE(harness.waitUntil([&] { return harness.mailSync->syncCount() == 1; }));
    EXPECT_TRUE(harness.mailSync->lastSyncCall().forceAI);
    // The runner having been called is not the end of the sync. The toast reports the result, so
    // it is read only once the flag has dropped.
    ASSERT_TRUE(harness.waitUntil([&] { return !store.isSyncingMail(); }));
    EXPECT_EQ(store.toastMessage(), "Synced 0 new messages");
}

TEST_F(AppStoreKeyboardTest, ArrowsMoveTheSelection) {
    auto& store = startWith([](VaultData& vault) {
        vault.totps = {totp("a", "A"), totp("b", "B"), totp("c", "C")};
    });
    // From row 0 of three, two presses reach the last row without wrapping round, and one press up
    // goes back to row 1.
    EXPECT_TRUE(store.handleKeyDown({.key = KeyPress::Key::downArrow}));
    EXPECT_TRUE(store.handleKeyDown({.key = KeyPress::Key::downArrow}));
    EXPECT_EQ(store.selectedIndex(), 2);
    EXPECT_TRUE(store.handleKeyDown({.key = KeyPress::Key::upArrow}));
    EXPECT_EQ(store.selectedIndex(), 1);
}

TEST_F(AppStoreKeyboardTest, ReturnCopiesTheSelectedCodeOrCredential) {
    auto& store = startWith([](VaultData& vault) {
        vault.totps = {totp("a", "Alpha"), totp("b", "Beta"), totp("broken", "Broken", "1")};
        vault.secrets = {SecretItem("s1", CredentialKind::login, "Mail", "mail.example", "me",
                                    "hunter2", "", AiAccessPolicy::deny, "", {}, false, {}, {})};
    });
    // Row 7 of three is the last row: the one without a code.
    store.setSelectedIndex(7);
    // A row with nothing to copy leaves the key untaken, the clipboard untouched and the panel
    // open.
    EXPECT_FALSE(store.handleKeyDown(returnKey));
    EXPECT_FALSE(harness.clipboard->text().has_value());
    EXPECT_EQ(dismissals, 0);

    store.setSelectedIndex(1);
    EXPECT_TRUE(store.handleKeyDown(returnKey));
    // The code depends on the clock, so it is compared with what the ticker publishes and not with
    // a fixed number.
    EXPECT_EQ(harness.clipboard->text(), store.ticker().totpCodes().at("b").code);
    EXPECT_EQ(store.clipboard().copiedTarget(), (CopyTarget{CopyTargetKind::totpCode, "b"}));
    EXPECT_EQ(dismissals, 1);

    store.setSelectedTab(MainTab::secrets);
    // Activates the row without a key event and must end the same way as Return: value copied,
    // target recorded, panel asked to close. For this login the copied value is "hunter2", not
    // "me".
    EXPECT_TRUE(store.activateSelected());
    EXPECT_EQ(harness.clipboard->text(), "hunter2");
    EXPECT_EQ(store.clipboard().copiedTarget(), (CopyTarget{CopyTargetKind::secretValue, "s1"}));
    EXPECT_EQ(dismissals, 2);

    // An editor takes Return for itself.
    store.setActiveModal(ActiveModal::addTotp());
    EXPECT_FALSE(store.handleKeyDown(returnKey));
    EXPECT_EQ(dismissals, 2);
}

TEST_F(AppStoreKeyboardTest, ReturnOnAMailRowCopiesTheCodeOrOpensTheLink) {
    // One mail row and what Return must do with it. The field result serves twice: it is the
    // handler's return value and also decides whether the panel is asked to close.
    struct Case {
        const char* name;
        std::optional<std::string> code, link;
        bool systemOpens;
        bool result;
        std::optional<std::string> copied;
        std::vector<std::string> opened;
        bool markedUsed;
        std::optional<std::string> toast;
    };
    const std::string link = "https://shop.example/login?token=abc";
    // A code goes before a link: the first case has both, copies 551177 and opens nothing. In the
    // third case the link still appears in opened, because the attempt is recorded even when the
    // system refuses it.
    const Case cases[] = {
        {"CodeAndLinkCopiesTheCode", "551177", link, true, true, "551177", {}, true, {}},
        {"LinkOpens", {}, link, true, true, {}, {link}, true, {}},
        {"LinkTheSystemCannotOpen",
         {},
         link,
         false,
         false,
         {},
         {link},
         false,
         "Could not open link"},
        {"Neither", {}, {}, true, false, {}, {}, false, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets its own harness. With a shared one, the clipboard, the opened links and
        // the toast of one case would show up in the next.
        StoreHarness local;
        VaultData vault;
        vault.settings.language = AppLanguage::en;
        vault.emails = {EmailOtpRecord::make({.id = "work:1",
                                              .senderDomain = "shop.example",
                                              .receivedAt = local.time->now(),
                                              .regexOtpCode = test.code,
                                              .regexMagicLink = test.link})};
        local.storage->writeAsOtherProcess(vault);
        local.urlOpener->setSystemOpens(test.systemOpens);
        auto& store = local.start();
        int dismissed = 0;
        store.onRequestDismissPanel = [&] { ++dismissed; };
        store.setSelectedTab(MainTab::email);

        EXPECT_EQ(store.handleKeyDown(returnKey), test.result);
        EXPECT_EQ(local.clipboard->text(), test.copied);
        EXPECT_EQ(local.urlOpener->opened(), test.opened);
        // Being marked used and being listed for cleanup go together. A refused link leaves the
        // mail in neither state.
        EXPECT_EQ(store.vault().emails.at(0).usedAt.has_value(), test.markedUsed);
        EXPECT_EQ(store.emailCleanupIds().size(), test.markedUsed ? 1u : 0u);
        EXPECT_EQ(dismissed, test.result ? 1 : 0);
        // Only the refused link speaks up. A copied code, an opened link and a row with nothing to
        // act on all leave the toast empty.
        EXPECT_EQ(store.toastMessage(), test.toast);
    }
}

TEST_F(AppStoreKeyboardTest, ReturnWhileLockedStartsTheUnlockEvenOverAnEditor) {
    auto& store = startWith([](VaultData& vault) { vault.settings.requireTouchID = true; });
    ASSERT_TRUE(store.isLocked());
    // An open editor normally takes Return for itself. The lock is looked at first, so the key is
    // taken here all the same.
    store.setActiveModal(ActiveModal::addTotp());
    // Enter on the keypad counts as Return.
    EXPECT_TRUE(store.handleKeyDown({.key = KeyPress::Key::keypadEnter}));
    // The prompt comes after the key handler has returned.
    EXPECT_TRUE(harness.authenticator->promptedPurposes().empty());
    ASSERT_TRUE(harness.waitUntil([&] { return !store.isLocked(); }));
    EXPECT_EQ(harness.authenticator->promptedPurposes().size(), 1u);
}

} // namespace
} // namespace tovrin
