// The panel over a real store on fake time: what each closure asks of the
// store, the reveal with its authentication and its 15 s, the lock, the
// header and footer per state, the lists' empty states, and the lists'
// rows surviving a publish.
#include "DesignSystem/HeaderIconButton.hpp"
#include "DesignSystem/OtpSecondaryPillButton.hpp"
#include "DesignSystem/PanelHoverHeaderState.hpp"
#include "DesignSystem/RowMiniIconButton.hpp"
#include "PanelFixture.hpp"
#include "panel/AddHeaderCircleButton.hpp"
#include "panel/EmailRowView.hpp"
#include "panel/FooterClearEmailsButton.hpp"
#include "panel/FooterLockButton.hpp"
#include "panel/FooterQuitButton.hpp"
#include "panel/LoginTotpPillView.hpp"
#include "panel/PanelEmptyState.hpp"
#include "panel/PanelListView.hpp"
#include "panel/PanelLockView.hpp"
#include "panel/PanelTabBar.hpp"
#include "panel/PopoverHeaderTitleView.hpp"
#include "panel/PopoverToastOverlay.hpp"
#include "panel/RevealTransitions.hpp"
#include "panel/RevealedPlaintextStripView.hpp"
#include "panel/SecretRowView.hpp"
#include "panel/TotpRowView.hpp"
#include "support/app/MotionSeek.hpp"
#include "support/app/ToastChecks.hpp"

#include <QAction>
#include <QEnterEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using namespace testing;

// Mail ages in these tests are offsets from this instant. A mail dated 30 s before it still counts
// in the tab badge, one dated 900 s before it does not.
const Date fakeNow = dateFromSeconds(1'767'225'600);

// The tests below reach into this vault by position and by id: totps[0] is "gh", secrets[0] is the
// login "mail", secrets[1] is the key-value item "token" and emails[0] is "acct:1". Reordering or
// inserting at the front breaks them. The login carries a password as well as its own TOTP secret,
// so one row can serve the password, username and 2FA copy cases.
VaultData sampleVault() {
    VaultData vault = englishVault();
    vault.totps = {makeTotp("gh", "GitHub", "octo@example.com")};
    vault.secrets = {makeLogin("mail", "Mail", "me@example.com", "hunter2", "JBFHX9CSUMMI2IFV"),
                     makeKv("token", "Token", "sk-live-123")};
    vault.emails = {makeEmail("acct:1", "service.example", "482913",
                              "https://service.example/magic?k=1", fakeNow - 30s)};
    ImapAccount account;
    account.id = "account";
    account.enabled = true;
    vault.imapAccounts = {account};
    return vault;
}

// A row id is the item's id behind a prefix that depends on the tab: "totp-", "email-" or "sec-".
// The cast is unchecked, so Row has to match the kind of row that tab holds. A list builds widgets
// just for rows near its viewport, so an item further away may have none; the null then passes
// through the cast and the caller has to test for it.
template <class Row> Row* row(PopoverView& view, MainTab tab, const std::string& rowId) {
    return static_cast<Row*>(view.list(tab)->rowWidget(QString::fromStdString(rowId)));
}

// Looks the entry up by object name, not by its visible text, so the result does not depend on the
// language. The action is a descendant of the menu passed in and must not be used after that menu
// is gone. Null when the row offers no entry of that name.
QAction* menuEntry(PanelRowBase& row, QMenu& menu, const char* name) {
    row.fillContextMenu(menu);
    return menu.findChild<QAction*>(QString::fromLatin1(name));
}

// ---- the closures: one row per copy, with what reaches the clipboard ----

struct CopyCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the suite and hold
    // letters, digits or underscores.
    const char* name;
    MainTab tab;
    std::function<void(PanelFixture&)> act;
    // Called after the copy, on the same running fixture, because codes, commands and URIs are
    // read from the live store and cannot be written down as constants here.
    std::function<std::string(PanelFixture&)> expectedText;
    // Empty for copies that leave no row marked as copied, such as the URI, the mail link and the
    // password reference.
    std::optional<CopyTarget> copied;
    std::optional<std::string> toast; // "Copied " + label when the copy has a label
    // Checked through the concealed marker on the clipboard, not by waiting for the clipboard to
    // be emptied.
    bool autoClear;
};

class PanelCopyTest : public ::testing::TestWithParam<CopyCase> {};

// Runs one closure from start to finish: select the tab, act, wait for text on the clipboard, then
// compare the text, the copied mark, the toast and the concealed marker. A new copy action needs
// one more CopyCase and no new test body.
TEST_P(PanelCopyTest, reachesTheStoreWithItsCopiedIdLabelAndAutoClear) {
    const CopyCase& c = GetParam();
    PanelFixture panel;
    PopoverView& view = panel.start(sampleVault());
    panel.store().setSelectedTab(c.tab);
    panel.settle();
    c.act(panel);
    // The URI copy goes through authentication and arrives later than the click, so all cases
    // wait. The result of the wait is not asserted: after a timeout the clipboard text is still
    // empty and the next comparison fails.
    panel.waitUntil([&] { return panel.clipboard->text().has_value(); });
    EXPECT_EQ(panel.clipboard->text(), c.expectedText(panel));
    EXPECT_EQ(panel.store().clipboard().copiedTarget(), c.copied);
    EXPECT_EQ(panel.store().toastMessage(), c.toast);
    // This pasteboard type is the common macOS convention that asks clipboard managers not to
    // record a value. Codes, passwords and links are expected to carry it; usernames, commands and
    // references are not.
    EXPECT_EQ(panel.clipboard->dataOf("org.nspasteboard.ConcealedType").has_value(), c.autoClear);
    (void)view;
}

// The menu lives on this stack frame, so the action has to fire before the function returns; work
// it starts asynchronously is for the caller to await. A failed ASSERT here leaves this helper but
// not the calling test, which goes on to its own checks.
void trigger(PanelFixture& panel, MainTab tab, const std::string& rowId, const char* entry) {
    auto* target = row<PanelRowBase>(panel.view(), tab, rowId);
    ASSERT_NE(target, nullptr);
    QMenu menu;
    QAction* action = menuEntry(*target, menu, entry);
    ASSERT_NE(action, nullptr) << entry;
    action->trigger();
}

// The toast's label follows what was copied, not just the item: the password of "Mail" gives
// "Copied Mail Password", its 2FA code "Copied Mail 2FA", while the key-value item gives its bare
// title, "Copied Token".
INSTANTIATE_TEST_SUITE_P(
    Closures, PanelCopyTest,
    ::testing::Values(
        CopyCase{"totpCode", MainTab::totp,
                 [](PanelFixture& p) {
                     row<TotpRowView>(p.view(), MainTab::totp, "totp-gh")->activateMain();
                 },
                 [](PanelFixture& p) { return p.store().ticker().totpCodes().at("gh").code; },
                 CopyTarget{CopyTargetKind::totpCode, "gh"}, "Copied GitHub", true},
        CopyCase{"totpAiCommand", MainTab::totp,
                 [](PanelFixture& p) { trigger(p, MainTab::totp, "totp-gh", "copyAiCommand"); },
                 [](PanelFixture& p) { return p.store().vault().totps[0].cliCommand(); },
                 CopyTarget{CopyTargetKind::totpAiCommand, "gh"}, "Copied AI Command", false},
        CopyCase{"totpUriAfterAuthentication", MainTab::totp,
                 [](PanelFixture& p) { trigger(p, MainTab::totp, "totp-gh", "copyOtpauthUri"); },
                 [](PanelFixture& p) { return p.store().vault().totps[0].otpauthURI(); },
                 std::nullopt, "Copied URI", true},
        CopyCase{"mailCode", MainTab::email,
                 [](PanelFixture& p) {
                     row<EmailRowView>(p.view(), MainTab::email, "email-acct:1")->activateMain();
                 },
                 [](PanelFixture&) { return std::string("482913"); },
                 CopyTarget{CopyTargetKind::emailCode, "acct:1"}, "Copied service.example", true},
        CopyCase{"mailLink", MainTab::email,
                 [](PanelFixture& p) { trigger(p, MainTab::email, "email-acct:1", "copyLink"); },
                 [](PanelFixture&) { return std::string("https://service.example/magic?k=1"); },
                 std::nullopt, "Copied Link", true},
        CopyCase{"loginPassword", MainTab::secrets,
                 [](PanelFixture& p) {
                     row<SecretRowView>(p.view(), MainTab::secrets, "sec-mail")->activateMain();
                 },
                 [](PanelFixture&) { return std::string("hunter2"); },
                 CopyTarget{CopyTargetKind::secretValue, "mail"}, "Copied Mail Password", true},
        CopyCase{"kvValue", MainTab::secrets,
                 [](PanelFixture& p) {
                     row<SecretRowView>(p.view(), MainTab::secrets, "sec-token")->activateMain();
                 },
                 [](PanelFixture&) { return std::string("sk-live-123"); },
                 CopyTarget{CopyTargetKind::secretValue, "token"}, "Copied Token", true},
        CopyCase{"loginUsername", MainTab::secrets,
                 [](PanelFixture& p) {
                     row<SecretRowView>(p.view(), MainTab::secrets, "sec-mail")
                         ->usernameButton()
                         ->click();
                 },
                 [](PanelFixture&) { return std::string("me@example.com"); },
                 CopyTarget{CopyTargetKind::secretUsername, "mail"}, "Copied Username", false},
        CopyCase{
            "loginTotp", MainTab::secrets,
            [](PanelFixture& p) {
                // The code of a login is kept in secretTotpCodes under the secret's id, apart from
                // the totpCodes map that serves the 2FA tab. The copied kind differs too, so the
                // pill's mark is not confused with that of the password or the username.
                row<SecretRowView>(p.view(), MainTab::secrets, "sec-mail")->totpPill()->click();
            },
            [](PanelFixture& p) { return p.store().ticker().secretTotpCodes().at("mail").code; },
            CopyTarget{CopyTargetKind::secretTotpCode, "mail"}, "Copied Mail 2FA", true},
        CopyCase{
            "loginReference", MainTab::secrets,
            [](PanelFixture& p) { trigger(p, MainTab::secrets, "sec-mail", "referencePassword"); },
            [](PanelFixture& p) { return p.store().vault().secrets[0].passwordReferenceURI(); },
            std::nullopt, "Copied Password", false},
        CopyCase{
            "secretAiCommand", MainTab::secrets,
            [](PanelFixture& p) { trigger(p, MainTab::secrets, "sec-token", "copyAiCommand"); },
            [](PanelFixture& p) { return p.store().vault().secrets[1].cliCommand(); },
            CopyTarget{CopyTargetKind::secretAiCommand, "token"}, "Copied · AI Denied", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the totpUriAfterAuthentication case: same entry, same vault, but the owner
// check is refused.
TEST(PanelActionsTest, copyOtpauthUriCopiesNothingWhenAuthenticationIsRefused) {
    PanelFixture panel(OwnerCheckOutcome::refused);
    panel.start(sampleVault());
    trigger(panel, MainTab::totp, "totp-gh", "copyOtpauthUri");
    // Without this wait the clipboard would be empty merely because nothing had happened yet, and
    // the test would pass for the wrong reason. Once the prompt has been seen, an empty clipboard
    // says something about the refusal.
    ASSERT_TRUE(
        panel.waitUntil([&] { return panel.authenticator->promptedPurposes().size() == 1; }));
    QTest::qWait(200); // let a (wrong) copy arrive, if any
    panel.settle();
    // Exactly one prompt: a refusal must not lead to a second question.
    EXPECT_EQ(panel.authenticator->promptedPurposes(),
              std::vector{OwnerCheckPurpose::revealSecret});
    EXPECT_FALSE(panel.clipboard->text().has_value());
}

// Drives the row menus and reads the effect from the store's vault. The steps build on each other,
// so their order matters: the favourite is set before the edit, and the edit comes before the
// delete.
TEST(PanelActionsTest, itemOperationsReachTheStore) {
    PanelFixture panel;
    PopoverView& view = panel.start(sampleVault());
    AppStore& store = panel.store();

    trigger(panel, MainTab::totp, "totp-gh", "toggleFavorite");
    EXPECT_TRUE(store.vault().totps[0].favorite);
    trigger(panel, MainTab::totp, "totp-gh", "edit");
    ASSERT_NE(store.activeModal().totpEditor(), nullptr);
    // Compares the whole item, including the favourite flag switched on just above, so an editor
    // opened with a stale item would fail here.
    EXPECT_EQ(store.activeModal().totpEditor()->item, store.vault().totps[0]);
    // An open editor takes the place of the lists, so it is closed and the view settled before the
    // next row is used.
    store.setActiveModal(ActiveModal());
    panel.settle();
    trigger(panel, MainTab::totp, "totp-gh", "delete");
    EXPECT_TRUE(store.vault().totps.empty());
    // A deletion does two things: the item leaves its list and its id is entered in deletedIds.
    EXPECT_TRUE(store.vault().deletedIds.contains("gh"));

    store.setSelectedTab(MainTab::secrets);
    panel.settle();
    trigger(panel, MainTab::secrets, "sec-mail", "policy-allow");
    EXPECT_EQ(store.vault().secrets[0].aiPolicy, AiAccessPolicy::allow);
    trigger(panel, MainTab::secrets, "sec-mail", "edit");
    ASSERT_NE(store.activeModal().secretEditor(), nullptr);
    // The editor's kind has to come from the edited item: "mail" is a login, whereas the empty
    // state's button opens a key-value editor.
    EXPECT_EQ(store.activeModal().secretEditor()->kind, CredentialKind::login);
    store.setActiveModal(ActiveModal());
    panel.settle();
    trigger(panel, MainTab::secrets, "sec-token", "delete");
    EXPECT_EQ(store.vault().secrets.size(), 1u);

    store.setSelectedTab(MainTab::email);
    panel.settle();
    trigger(panel, MainTab::email, "email-acct:1", "delete");
    EXPECT_TRUE(store.vault().emails.empty());
    // Removing the last mail has to bring up the list's empty state.
    EXPECT_NE(view.list(MainTab::email)->emptyState(), nullptr);
}

TEST(PanelActionsTest, openingALinkMarksTheMailUsedOnlyWhenTheSystemOpenedIt) {
    // A new fixture per round keeps the used mark and the toast of the first round out of the
    // second.
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens);
        PanelFixture panel;
        panel.urlOpener->setSystemOpens(opens);
        PopoverView& view = panel.start(sampleVault());
        panel.store().setSelectedTab(MainTab::email);
        panel.settle();
        row<EmailRowView>(view, MainTab::email, "email-acct:1")->linkButton()->click();
        // The opener is asked in both rounds; what differs is its answer. With true the mail gets
        // a usedAt and the toast announces the clearing, with false the mail stays unused and the
        // toast reports the failure.
        EXPECT_EQ(panel.urlOpener->opened(),
                  std::vector<std::string>{"https://service.example/magic?k=1"});
        EXPECT_EQ(panel.store().vault().emails[0].usedAt.has_value(), opens);
        EXPECT_EQ(panel.store().toastMessage(),
                  opens ? "Opened link · Clears in 30s" : "Could not open link");
    }
}

// ---- reveals ----

TEST(PanelRevealTest, revealAuthenticatesShowsTheStripAndHidesItAfterFifteenSeconds) {
    PanelFixture panel;
    PopoverView& view = panel.start(sampleVault());
    auto* totpRow = row<TotpRowView>(view, MainTab::totp, "totp-gh");
    QMenu menu;
    // Triggering the entry starts the authentication and returns; the reveal itself arrives later,
    // hence the wait that follows.
    menuEntry(*totpRow, menu, "toggleReveal")->trigger();
    ASSERT_TRUE(panel.waitUntil([&] {
        return panel.store().revealGate().isRevealed({RowKind::totp, "gh"});
    }));
    EXPECT_EQ(panel.authenticator->promptedPurposes(),
              std::vector{OwnerCheckPurpose::revealSecret});
    // The reveal must change the existing row and not replace it. The rest of the test relies on
    // that, since it keeps using this pointer.
    EXPECT_EQ(row<TotpRowView>(view, MainTab::totp, "totp-gh"), totpRow);
    // Moves the running animation to its end directly, so the checks do not depend on how fast
    // real frames arrive.
    testing::seekMotions(view, RevealTransitions::showMs);
    ASSERT_NE(totpRow->strip(), nullptr);
    EXPECT_TRUE(totpRow->strip()->isVisibleTo(totpRow));
    EXPECT_GT(totpRow->height(), PanelRowBase::baseHeight());

    // The two steps bracket the limit: 14,900 ms leaves the item revealed, and another 100 ms
    // makes 15,000 ms, at which it is hidden and its timer is gone.
    panel.advance(14'900ms);
    EXPECT_TRUE(panel.store().revealGate().isRevealed({RowKind::totp, "gh"}));
    panel.advance(100ms);
    EXPECT_FALSE(panel.store().revealGate().isRevealed({RowKind::totp, "gh"}));
    EXPECT_FALSE(panel.store().revealGate().hasHideTimer({RowKind::totp, "gh"}));
    // The strip eases out, and the row shrinks with it.
    testing::seekMotions(view, RevealTransitions::hideMs / 2);
    // Halfway through, the gate already says hidden while the strip is still on show. The state
    // changes at once and the picture follows, so visibility must not be read as the reveal state.
    EXPECT_TRUE(totpRow->strip()->isVisibleTo(totpRow));
    EXPECT_GT(totpRow->height(), PanelRowBase::baseHeight());
    testing::seekMotions(view, RevealTransitions::hideMs);
    EXPECT_FALSE(totpRow->strip()->isVisibleTo(totpRow));
    // The height has to return to the base exactly, as a remainder would leave a gap under the
    // row. The strip object outlives the animation and is merely hidden.
    EXPECT_EQ(totpRow->height(), PanelRowBase::baseHeight());
}

TEST(PanelRevealTest, lockingHidesEveryRevealAndUnlockingBringsNoneBack) {
    PanelFixture panel;
    PopoverView& view = panel.start(sampleVault());
    panel.store().setSelectedTab(MainTab::secrets);
    panel.settle();
    // Asks the gate directly instead of going through the menu; the authentication still has to
    // finish before the item counts as revealed.
    panel.store().revealGate().toggleReveal({RowKind::secret, "mail"});
    ASSERT_TRUE(panel.waitUntil([&] {
        return panel.store().revealGate().isRevealed({RowKind::secret, "mail"});
    }));
    auto* secretRow = row<SecretRowView>(view, MainTab::secrets, "sec-mail");
    // The strip is brought fully into view first. Otherwise the check after unlocking could pass
    // on a strip that had never been shown.
    testing::seekMotions(view, RevealTransitions::showMs);
    ASSERT_NE(secretRow->strip(), nullptr);
    EXPECT_TRUE(secretRow->strip()->isVisibleTo(secretRow));

    panel.store().revealGate().lock();
    panel.settle();
    EXPECT_FALSE(panel.store().revealGate().isRevealed({RowKind::secret, "mail"}));
    // The timer has to go together with the reveal. Left running, it would belong to a reveal that
    // no longer exists.
    EXPECT_FALSE(panel.store().revealGate().hasHideTimer({RowKind::secret, "mail"}));
    EXPECT_TRUE(view.lockView()->isVisibleTo(&view));
    EXPECT_FALSE(view.list(MainTab::secrets)->isVisibleTo(&view));

    panel.store().revealGate().unlock();
    // Unlocking completes asynchronously, so the state is awaited before it is checked that the
    // old reveal stayed gone.
    ASSERT_TRUE(panel.waitUntil([&] { return !panel.store().isLocked(); }));
    EXPECT_FALSE(panel.store().revealGate().isRevealed({RowKind::secret, "mail"}));
    EXPECT_FALSE(secretRow->strip()->isVisibleTo(secretRow));
}

// ---- chrome ----

TEST(PanelChromeTest, headerAndFooterPerState) {
    struct Case {
        const char* name;
        bool locked;
        bool requireTouchID;
        MainTab tab;
        bool addAndRefresh;
        bool clearMail;
        bool lockButton;
    };
    // Settings and quit are expected in all three states and so have no column. The lock button
    // needs requireTouchID and an unlocked panel; the locked case differs from the mail case in
    // the lock alone, and add, refresh, clear and lock all disappear.
    const Case cases[] = {
        {"unlocked2FA", false, false, MainTab::totp, true, false, false},
        {"unlockedMailWithCodes", false, true, MainTab::email, true, true, true},
        {"locked", true, true, MainTab::email, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture panel;
        VaultData vault = sampleVault();
        vault.settings.requireTouchID = c.requireTouchID;
        PopoverView& view = panel.start(vault);
        panel.store().setSelectedTab(c.tab);
        // A vault that asks for the lock starts locked.
        if (c.locked) {
            panel.store().revealGate().lock();
        } else if (panel.store().isLocked()) {
            // Reached by the case that requires the lock but wants an unlocked panel. The unlock
            // finishes later, so the buttons are not examined until the store reports it.
            panel.store().revealGate().unlock();
            ASSERT_TRUE(panel.waitUntil([&] { return !panel.store().isLocked(); }));
        }
        panel.settle();
        EXPECT_EQ(view.addButton()->isVisibleTo(&view), c.addAndRefresh);
        EXPECT_EQ(view.refreshButton()->isVisibleTo(&view), c.addAndRefresh);
        EXPECT_TRUE(view.settingsButton()->isVisibleTo(&view));
        EXPECT_EQ(view.clearMailButton()->isVisibleTo(&view), c.clearMail);
        EXPECT_EQ(view.lockButton()->isVisibleTo(&view), c.lockButton);
        EXPECT_TRUE(view.quitButton()->isVisibleTo(&view));
        EXPECT_EQ(view.lockView()->isVisibleTo(&view), c.locked);
    }
}

TEST(PanelChromeTest, refreshSpinsAndIsDisabledWhileMailSyncs) {
    PanelFixture panel;
    PopoverView& view = panel.start(sampleVault());
    // The checks follow without settling, so the button has to react within the store's own
    // notification. While it is disabled, a click cannot ask for another sync.
    panel.store().setIsSyncingMail(true);
    EXPECT_TRUE(view.refreshButton()->isSpinning());
    EXPECT_TRUE(view.refreshButton()->isEmphasized());
    EXPECT_FALSE(view.refreshButton()->isEnabled());
    panel.store().setIsSyncingMail(false);
    EXPECT_TRUE(view.refreshButton()->isEnabled());
}

// The ids are matched exactly: a capital letter, a trailing space or an empty id gives no label
// instead of a near match.
TEST(PanelChromeTest, theHeaderTitleNamesTheHoveredControlExactly) {
    const L10n english(AppLanguage::en);
    EXPECT_EQ(PopoverHeaderTitleView::labelFor(QString("add"), english), "Add");
    EXPECT_EQ(PopoverHeaderTitleView::labelFor(QString("clear-mail"), english), "Clear Mail Codes");
    EXPECT_EQ(PopoverHeaderTitleView::labelFor(QString("open-link"), L10n(AppLanguage::zh)),
              "打开链接");
    for (const char* other : {"Lock", "lock ", ""}) {
        EXPECT_FALSE(PopoverHeaderTitleView::labelFor(QString(other), english).has_value());
    }
    PanelFixture panel;
    PopoverView& view = panel.start(sampleVault());
    EXPECT_TRUE(view.headerTitle()->showsBrand());
    // The signal is emitted by hand, which stands in for the pointer and keeps the test
    // independent of where the real one is.
    emit view.addButton()->hoverChanged(true);
    EXPECT_EQ(view.headerTitle()->shownText(), "Add");
    // Reopening the panel clears the hover and selects the first row.
    panel.store().setSelectedIndex(0);
    // The nonce is a counter whose change tells the view that the panel was opened again; its
    // value has no meaning of its own. Afterwards the title is back to the brand although no
    // hoverChanged(false) was sent.
    panel.store().setPanelOpenNonce(panel.store().panelOpenNonce() + 1);
    EXPECT_TRUE(view.headerTitle()->showsBrand());
}

TEST(PanelChromeTest, tabBadgesCountItemsAndVisibleMail) {
    PanelFixture panel;
    VaultData vault = sampleVault();
    // Expired mail does not count.
    vault.emails.push_back(
        makeEmail("acct:2", "old.example", "111111", std::nullopt, fakeNow - 900s));
    PopoverView& view = panel.start(vault);
    EXPECT_EQ(view.tabBar()->button(MainTab::totp)->badgeText(), "1");
    // The vault holds two mails, 30 s and 900 s old, and the badge shows 1, so it cannot be taken
    // from the size of the emails list.
    EXPECT_EQ(view.tabBar()->button(MainTab::email)->badgeText(), "1");
    EXPECT_EQ(view.tabBar()->button(MainTab::secrets)->badgeText(), "2");
    view.tabBar()->button(MainTab::secrets)->click();
    EXPECT_EQ(panel.store().selectedTab(), MainTab::secrets);

    panel.store().editVault([](VaultData& v) { v.totps.clear(); });
    panel.settle();
    // A count of zero shows as an empty text and not as "0".
    EXPECT_EQ(view.tabBar()->button(MainTab::totp)->badgeText(), "");
}

TEST(PanelChromeTest, emptyStates) {
    struct Case {
        const char* name;
        MainTab tab;
        bool enabledAccount;
        bool syncing;
        const char* title;
        const char* button;
        bool buttonEnabled;
    };
    // On the mail tab the enabled account decides between "Sync Mail" and "Add Account". A running
    // sync keeps title and button text and just disables the button.
    const Case cases[] = {
        {"twoFA", MainTab::totp, false, false, "No 2FA items", "Scan QR", true},
        {"mailWithAccount", MainTab::email, true, false, "No mail codes", "Sync Mail", true},
        {"mailSyncing", MainTab::email, true, true, "No mail codes", "Sync Mail", false},
        {"mailWithoutAccount", MainTab::email, false, false, "No mail accounts", "Add Account",
         true},
        {"credentials", MainTab::secrets, false, false, "No credentials", "Add Credential", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture panel;
        VaultData vault = englishVault();
        if (c.enabledAccount) {
            ImapAccount account;
            account.enabled = true;
            vault.imapAccounts = {account};
        }
        PopoverView& view = panel.start(vault);
        panel.store().setSelectedTab(c.tab);
        panel.store().setIsSyncingMail(c.syncing);
        panel.settle();
        auto* empty = static_cast<PanelEmptyState*>(view.list(c.tab)->emptyState());
        EXPECT_TRUE(empty->isVisibleTo(&view));
        EXPECT_EQ(empty->title(), c.title);
        EXPECT_EQ(empty->button()->text(), c.button);
        EXPECT_EQ(empty->button()->isEnabled(), c.buttonEnabled);
    }
    // The button is also followed once to its effect: from an empty credentials list it opens a
    // key-value editor without an item, which means a new entry and not an edit.
    PanelFixture panel;
    PopoverView& view = panel.start(englishVault());
    panel.store().setSelectedTab(MainTab::secrets);
    panel.settle();
    static_cast<PanelEmptyState*>(view.list(MainTab::secrets)->emptyState())->button()->click();
    ASSERT_NE(panel.store().activeModal().secretEditor(), nullptr);
    EXPECT_EQ(panel.store().activeModal().secretEditor()->kind, CredentialKind::kv);
    EXPECT_FALSE(panel.store().activeModal().secretEditor()->item.has_value());
}

TEST(PanelChromeTest, addMenuEntriesOpenTheirEditorsAndTheLockHidesAnOpenEditor) {
    PanelFixture panel;
    PopoverView& view = panel.start(sampleVault());
    // The menu is built without being shown, because a popup would need real input to close.
    auto menu = view.buildAddMenu();
    std::vector<std::string> names;
    for (const QAction* action : menu->actions()) {
        names.push_back(action->isSeparator() ? "-" : action->objectName().toStdString());
    }
    // Pins the order of the entries and the place of the separator, not just their presence.
    EXPECT_EQ(names, (std::vector<std::string>{"scanQR", "scanClipboard", "-", "addTwoFA",
                                               "addKVSecret", "addLogin"}));
    menu->findChild<QAction*>("addLogin")->trigger();
    ASSERT_NE(panel.store().activeModal().secretEditor(), nullptr);
    EXPECT_EQ(panel.store().activeModal().secretEditor()->kind, CredentialKind::login);
    // The store knows the modal at once, but the view's editor is looked up after the view has
    // settled.
    panel.settle();
    ASSERT_NE(view.editor(), nullptr);
    EXPECT_TRUE(view.editor()->isVisibleTo(&view));
    EXPECT_FALSE(view.tabBar()->isVisibleTo(&view));

    panel.store().revealGate().lock();
    panel.settle();
    EXPECT_TRUE(view.lockView()->isVisibleTo(&view));
    // The lock hides the editor without removing it: view.editor() can still be used here.
    EXPECT_FALSE(view.editor()->isVisibleTo(&view));
}

// ---- lists ----

VaultData manyItems(int count) {
    VaultData vault = englishVault();
    for (int index = 0; index < count; ++index) {
        // Pads to four digits by adding 10000 and dropping the first character: index 7 gives
        // "10007" and then "0007". Equal width keeps text order the same as number order. Beyond
        // 9999 ids would repeat, as index 10000 gives "20000" and "0000" again.
        const std::string number = std::to_string(10000 + index).substr(1);
        vault.totps.push_back(makeTotp("id" + number, "Item " + number));
    }
    return vault;
}

TEST(PanelListTest, aPublishKeepsTheHoveredRowsWidgetAndTheScrollPosition) {
    PanelFixture panel;
    PopoverView& view = panel.start(manyItems(200));
    PanelListView* list = view.list(MainTab::totp);
    EXPECT_LT(list->liveRowCount(), 30); // only rows near the viewport exist
    list->verticalScrollBar()->setValue(2000);
    panel.settle();
    // Read back instead of assuming 2000, because a scroll bar clamps the value to its range.
    const int scroll = list->verticalScrollBar()->value();
    // Position 45 has to fall among the rows built at this scroll offset; a different row height
    // or offset can move it out, and the assertion below then fails. From here on the row is found
    // by id, since the rename below may change the sort order.
    const std::string id = panel.store().sortedTotps()[45].id;
    auto* hovered = row<TotpRowView>(view, MainTab::totp, "totp-" + id);
    ASSERT_NE(hovered, nullptr);
    QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
    // sendEvent delivers synchronously, so the event may live on the stack and the hover is set
    // when the call returns.
    QApplication::sendEvent(hovered, &enter);
    ASSERT_TRUE(hovered->isHovered());

    // A change elsewhere in the vault, a copy and a tick each publish.
    panel.store().editVault([](VaultData& v) { v.totps[3].issuer = "Renamed"; });
    panel.store().copyTotpCode(id);
    // One second lets a tick through but stays within the 2 s after which the copied state has
    // ended in the next test, so the row must still show it.
    panel.advance(1s);
    EXPECT_EQ(row<TotpRowView>(view, MainTab::totp, "totp-" + id), hovered);
    EXPECT_TRUE(hovered->isHovered());
    EXPECT_EQ(hovered->trailing().content(), TotpCodeTrailingView::Content::copied);
    EXPECT_EQ(list->verticalScrollBar()->value(), scroll);
}

TEST(PanelListTest, aCopyBindsAgainOnlyTheRowsWhoseCopiedStateChanged) {
    PanelFixture panel;
    PopoverView& view = panel.start(manyItems(20));
    PanelListView* list = view.list(MainTab::totp);
    panel.settle();
    // The loop below looks at four rows, id0000 to id0003, and each needs a live widget.
    ASSERT_GT(list->liveRowCount(), 3);
    const auto rowOf = [&](const char* id) {
        return row<TotpRowView>(view, MainTab::totp, std::string("totp-") + id);
    };
    const auto content = [&](const char* id) { return rowOf(id)->trailing().content(); };
    using Content = TotpCodeTrailingView::Content;

    struct Step {
        const char* name;
        std::function<void()> act;
        // How many rows may be bound again by the step, measured as the difference of the list's
        // running count.
        std::uint64_t binds;
        std::vector<const char*> copied;
    };
    // Each step starts from the state the one before it left. The second copy costs two binds, as
    // id0001 loses the mark and id0002 gains it. Copying the command of id0002 changes the kind of
    // target on the same row, so one bind removes the code's mark. The last step ends the
    // command's state with one bind, although ticks pass in those 2 s.
    const Step steps[] = {
        {"copy one", [&] { panel.store().copyTotpCode("id0001"); }, 1, {"id0001"}},
        {"copy another", [&] { panel.store().copyTotpCode("id0002"); }, 2, {"id0002"}},
        {"its command", [&] { panel.store().copyTotpAiCommand("id0002"); }, 1, {}},
        {"the state ends", [&] { panel.advance(2s); }, 1, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::uint64_t before = list->bindCount();
        step.act();
        // Counted straight after the action, before any settling, so the binding has to happen
        // within the publish. A higher number means that untouched rows were bound as well.
        EXPECT_EQ(list->bindCount() - before, step.binds);
        for (const char* id : {"id0000", "id0001", "id0002", "id0003"}) {
            const bool copied = std::find_if(step.copied.begin(), step.copied.end(), [&](auto c) {
                                    return std::string(c) == id;
                                }) != step.copied.end();
            EXPECT_EQ(content(id) == Content::copied, copied) << id;
        }
    }
    EXPECT_FALSE(rowOf("id0002")->inputs().copied);
}

TEST(PanelListTest, theSelectedRowIsScrolledToTheCentre) {
    PanelFixture panel;
    PopoverView& view = panel.start(manyItems(100));
    PanelListView* list = view.list(MainTab::totp);
    // The index counts in sorted order. Row 60 of 100 is far from both ends, so the scroll range
    // does not keep it from reaching the centre.
    panel.store().setSelectedIndex(60);
    QTest::qWait(250); // the 0.14 s scroll animation
    const std::string id = panel.store().sortedTotps()[60].id;
    auto* selected = row<TotpRowView>(view, MainTab::totp, "totp-" + id);
    // A widget for this row is itself a sign that the list has scrolled, since rows far from the
    // viewport have none.
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->isSelected());
    const QPoint centre = selected->mapTo(list->viewport(), selected->rect().center());
    // Both positions are whole pixels from halved sizes, so a difference of up to 2 px is
    // accepted.
    EXPECT_NEAR(centre.y(), list->viewport()->height() / 2, 2);
}

TEST(PanelToastTest, aToastOfEitherKindLiesInsideTheCardWithBothLinesWhole) {
    struct Case {
        const char* name;
        QString message;
        ToastKind kind;
        bool wholeLines;
    };
    // The first two messages must be shown whole. The third is 13 + 9 × 17 = 166 characters long,
    // more than two lines hold, so it has to stay inside the card but need not show all its text.
    const Case cases[] = {
        {"two-line failure",
         "Save failed: Could not write the file: /data/Tovrin/vault.enc (Read-only file system)",
         ToastKind::failure, true},
        {"two-line success", "Imported 12 2FA items from the file you chose: all of them are new",
         ToastKind::success, true},
        {"longer than two lines",
         QString("Sync failed: ") + QString("unreachable host ").repeated(9), ToastKind::failure,
         false},
    };
    // One panel shows all six toasts, three messages in two colour schemes, so each toast also has
    // to replace the previous one correctly.
    PanelFixture panel;
    PopoverView& view = panel.start(englishVault());
    for (const bool dark : {false, true}) {
        view.setPalette(schemePalette(dark));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dark ? " dark" : " light"));
            panel.store().showToast(c.message.toStdString(), c.kind);
            // Ends the transition first, so that the geometry is measured at rest and not partway
            // through the animation.
            view.toast()->finishTransitions();
            panel.settle();
            // Fatal, because the fit is judged against this message and would mean nothing for a
            // toast still showing the previous one.
            ASSERT_EQ(view.toast()->message(), c.message);
            EXPECT_EQ(view.toast()->kind(), c.kind);
            expectToastFits(*view.toast(), view, c.message, c.wholeLines,
                            c.kind == ToastKind::failure);
        }
    }
}

} // namespace
} // namespace tovrin
