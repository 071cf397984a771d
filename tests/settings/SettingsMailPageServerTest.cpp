// The mail page's connection tests against the real Dovecot fixture over TLS,
// trusting the fixture's CA. Users 25 and 26 of the fixture are this
// program's.
#include "settings/AddAccountForm.hpp"
#include "settings/MailAccountRow.hpp"
#include "settings/MailAccountsCard.hpp"
#include "settings/SettingsCompactToggle.hpp"
#include "settings/SettingsIconActionButton.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsMailPage.hpp"
#include "settings/SettingsPillButton.hpp"
#include "settings/SettingsSecureFieldBox.hpp"
#include "settings/SettingsStatusBanner.hpp"
#include "settings/SettingsTextFieldBox.hpp"
#include "support/Maildir.hpp"
#include "support/ServerEnvironment.hpp"
#include "support/app/SettingsPageDriver.hpp"

#include <QApplication>
#include <cstdlib>

namespace tovrin {
namespace {

using testing::SettingsPageDriver;

// The fixture server's host, port, users and mail directories come from one map, filled in SetUp
// and read by the helpers here. A test first puts mail and accounts in place, then calls start,
// clicks the page's own widgets and waits with testsDone, because a connection test finishes after
// the click has returned. Results are then read from the widgets, the view state and the store.
class SettingsMailPageServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SSL_CERT_FILE is where OpenSSL looks for its default CA file. It is set before a test
        // can open a connection, and the final 1 replaces a value inherited from the shell.
        server = testing::serverEnvironment("dovecot");
        ::setenv("SSL_CERT_FILE", server.at("DOVECOT_CA_FILE").c_str(), 1);
    }

    // A missing key makes at() throw, so an index the fixture does not provide fails the test here
    // and not later as a refused login.
    std::string user(int index) const { return server.at("DOVECOT_USER_" + std::to_string(index)); }
    std::string password(int index) const {
        return server.at("DOVECOT_PASSWORD_" + std::to_string(index));
    }

    // An INBOX holding `count` messages.
    void fillInbox(int index, int count) {
        const std::string& maildir = server.at("DOVECOT_MAILDIR_" + std::to_string(index));
        // Mail left by an earlier run would be counted too, and the tests compare exact totals
        // such as "3 messages".
        testing::emptyMaildir(maildir);
        for (int i = 0; i < count; ++i) {
            testing::deliverToMaildir(
                maildir,
                testing::plainTextMessage("Code " + std::to_string(i), "Your code is 1234"));
        }
    }

    ImapAccount account(int index) const {
        ImapAccount account;
        // The id follows the index, so account(26) is "acc-26", the key by which the tests find
        // its row, its mail and its deletion record.
        account.id = "acc-" + std::to_string(index);
        account.label = "Work";
        account.host = server.at("DOVECOT_HOST");
        account.port = std::stoll(server.at("DOVECOT_TLS_PORT"));
        account.username = user(index);
        account.password = password(index);
        return account;
    }

    SettingsMailPage& start(VaultData vault = {}) {
        // The assertions compare English text, so a vault that follows the system language is
        // pinned to English. A language chosen by the test is kept.
        if (vault.settings.language == AppLanguage::system) {
            vault.settings.language = AppLanguage::en;
        }
        driver.start(std::move(vault), SettingsSection::mail);
        return *static_cast<SettingsMailPage*>(driver.view->page(SettingsSection::mail));
    }

    // The form and the rows mark a running test in different fields, so both must be clear. An
    // idle view meets this condition as well, so call it after a click that has already started a
    // test. False means the wait gave up.
    bool testsDone() {
        return driver.harness.waitUntil([&] {
            const SettingsViewState& state = driver.view->state();
            return !state.isTestingImap && !state.testingAccountId;
        });
    }

    std::map<std::string, std::string> server;
    SettingsPageDriver driver;
};

TEST_F(SettingsMailPageServerTest, SaveAddsTheAccountOnlyWhenItsTestSucceeds) {
    fillInbox(25, 3);
    SettingsMailPage& page = start();
    AddAccountForm& form = *page.addAccountForm();
    AppStore& store = driver.harness.store();
    SettingsPageDriver::type(form.hostField(), QString::fromStdString(server.at("DOVECOT_HOST")));
    SettingsPageDriver::type(form.portField(),
                             QString::fromStdString(server.at("DOVECOT_TLS_PORT")));
    SettingsPageDriver::type(form.emailField(), QString::fromStdString(user(25)));
    SettingsPageDriver::type(form.passwordField(), QStringLiteral("not the password"));
    // The typed host leaves the preset at custom. No label is typed anywhere, and the account
    // saved further down is labelled "Custom".
    EXPECT_EQ(driver.view->state().newPreset, ImapProviderPreset::custom);
    ASSERT_TRUE(form.saveButton()->isEnabled());

    form.saveButton()->click();
    // These checks come before any waiting, so they see the form while its test is still running.
    EXPECT_EQ(form.testButton()->title(), "Testing…");
    EXPECT_FALSE(form.saveButton()->isEnabled());
    EXPECT_FALSE(form.banner()->isVisibleTo(&form));
    ASSERT_TRUE(testsDone());
    EXPECT_TRUE(form.banner()->isVisibleTo(&form));
    EXPECT_FALSE(form.banner()->showsSuccess());
    EXPECT_FALSE(form.banner()->text().isEmpty());
    // The failure text must not repeat the password that was typed.
    EXPECT_FALSE(form.banner()->text().contains(QStringLiteral("not the password")));
    EXPECT_TRUE(store.vault().imapAccounts.empty());
    // A failed save leaves the form filled in, so the next step retypes just the password.
    EXPECT_EQ(form.emailField()->text().toStdString(), user(25));
    EXPECT_EQ(form.testButton()->title(), "Test Connection");

    // Test with the right password reports the count and adds nothing. Run
    // from the keyboard, the button is disabled while it runs; the focus
    // waits on the form, where no key acts, and comes back to the button.
    SettingsPageDriver::type(form.passwordField(), QString::fromStdString(password(25)));
    // Qt reports focus for widgets in the active window, so the hasFocus checks depend on this
    // call.
    QApplication::setActiveWindow(driver.view.get());
    form.testButton()->setFocus();
    ASSERT_TRUE(form.testButton()->hasFocus());
    QTest::keyClick(form.testButton(), Qt::Key_Space);
    EXPECT_TRUE(driver.view->state().isTestingImap);
    EXPECT_TRUE(form.hasFocus());
    ASSERT_TRUE(testsDone());
    EXPECT_TRUE(form.testButton()->hasFocus());
    EXPECT_EQ(form.banner()->message(), "✓ Connected · 3 messages");
    EXPECT_TRUE(form.banner()->showsSuccess());
    EXPECT_TRUE(store.vault().imapAccounts.empty());

    form.saveButton()->click();
    ASSERT_TRUE(testsDone());
    EXPECT_EQ(form.banner()->message(), "✓ Connected · 3 messages");
    ASSERT_EQ(store.vault().imapAccounts.size(), 1u);
    // This reference points into the store's account list, so the list must not change before the
    // row lookup below.
    const ImapAccount& added = store.vault().imapAccounts.front();
    EXPECT_EQ(added.label, "Custom");
    EXPECT_EQ(added.username, user(25));
    EXPECT_EQ(added.password, password(25));
    EXPECT_TRUE(added.enabled && added.useTLS);
    driver.harness.advance(AppStore::saveDebounce);
    EXPECT_EQ(SettingsPageDriver::toast(store).toStdString(), "Added " + user(25));
    EXPECT_TRUE(form.emailField()->text().isEmpty());
    EXPECT_TRUE(form.passwordField()->text().isEmpty());
    // After a successful save the email and password are cleared while the host stays.
    EXPECT_FALSE(form.hostField()->text().isEmpty());
    ASSERT_NE(page.accountsCard()->row(added.id), nullptr);

    driver.harness.advance(AppStore::saveDebounce);
    // Reading as another process checks what reached storage, not what the store holds in memory.
    EXPECT_EQ(driver.harness.storage->readAsOtherProcess().imapAccounts.size(), 1u);
}

TEST_F(SettingsMailPageServerTest, APortOutsideTheRangeIsRefusedBeforeAnyTest) {
    SettingsMailPage& page = start();
    AddAccountForm& form = *page.addAccountForm();
    SettingsPageDriver::type(form.emailField(), QString::fromStdString(user(25)));
    SettingsPageDriver::type(form.passwordField(), QString::fromStdString(password(25)));
    // Valid TCP ports run from 1 to 65535, so these try a value above the range, the zero just
    // below it and a negative one.
    for (const char* port : {"70000", "0", "-5"}) {
        SettingsPageDriver::type(form.portField(), QString::fromLatin1(port));
        form.saveButton()->click();
        EXPECT_FALSE(driver.view->state().isTestingImap) << port;
        // message() includes the leading mark, while text() gives the words alone.
        EXPECT_EQ(form.banner()->message(), "✗ Invalid port") << port;
        EXPECT_EQ(form.banner()->text(), "Invalid port");
    }
    EXPECT_TRUE(driver.harness.store().vault().imapAccounts.empty());

    // The port field still holds "-5" from the last pass of the loop. This time the Test button
    // must refuse it, in the language set while the page is open.
    driver.harness.store().editVault(
        [](VaultData& vault) { vault.settings.language = AppLanguage::zh; });
    form.testButton()->click();
    EXPECT_EQ(form.banner()->message(), "✗ 端口无效");
}

TEST_F(SettingsMailPageServerTest, ARowSwitchesOffTestsAndGoesWithADeletionRecord) {
    fillInbox(26, 2);
    VaultData vault;
    vault.imapAccounts = {account(26)};
    EmailOtpRecord record;
    record.id = "mail-1";
    // The record belongs to the account under test, so the deletion below can show that received
    // mail stays.
    record.accountId = "acc-26";
    record.receivedAt = driver.harness.time->now();
    vault.emails = {record};
    MailAccountsCard& card = *start(vault).accountsCard();
    AppStore& store = driver.harness.store();
    MailAccountRow* row = card.row("acc-26");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->nameLabel()->text(), "Work");
    EXPECT_EQ(row->addressLabel()->text().toStdString(),
              user(26) + " · " + server.at("DOVECOT_HOST") + ":" + server.at("DOVECOT_TLS_PORT"));

    // The account stays switched off from here on, so the test that follows also shows that a
    // disabled account can be tested.
    row->toggle()->click();
    EXPECT_FALSE(store.vault().imapAccounts.front().enabled);
    EXPECT_FALSE(row->toggle()->isOn());

    row->testButton()->click();
    EXPECT_EQ(row->testButton()->title(), "Testing…");
    EXPECT_FALSE(row->testButton()->isEnabled());
    ASSERT_TRUE(testsDone());
    EXPECT_EQ(SettingsPageDriver::toast(store), "Connected · 2 messages");
    EXPECT_TRUE(row->testButton()->isEnabled());

    // A wrong password is reported by the toast alone; the account is kept.
    store.editVault([](VaultData& vault) { vault.imapAccounts.front().password = "wrong"; });
    row->testButton()->click();
    ASSERT_TRUE(testsDone());
    // The wording of the failure is left open: the toast must differ from the earlier success and
    // must not be empty.
    EXPECT_NE(SettingsPageDriver::toast(store), "Connected · 2 messages");
    EXPECT_FALSE(SettingsPageDriver::toast(store).isEmpty());
    EXPECT_FALSE(store.vault().imapAccounts.front().lastError.has_value());

    // The time is read before the click and compared for equality, so the harness clock must not
    // be advanced in between.
    const Date removedAt = store.now();
    row->deleteButton()->click();
    EXPECT_TRUE(store.vault().imapAccounts.empty());
    EXPECT_EQ(store.vault().deletedIds.at("acc-26"), removedAt);
    EXPECT_EQ(store.vault().emails.size(), 1u);
    EXPECT_EQ(card.row("acc-26"), nullptr);
    EXPECT_TRUE(card.emptyState()->isVisibleTo(&card));
    driver.harness.advance(AppStore::saveDebounce);
    EXPECT_EQ(SettingsPageDriver::toast(store), "Account removed");
    // Both halves of the removal must be in storage: the account gone from the list and its id
    // among the deleted ones.
    const VaultData saved = driver.harness.storage->readAsOtherProcess();
    EXPECT_TRUE(saved.imapAccounts.empty());
    EXPECT_TRUE(saved.deletedIds.contains("acc-26"));
}

TEST_F(SettingsMailPageServerTest, ATestRunsOnWhileTheWindowClosesOrGoes) {
    VaultData vault;
    vault.imapAccounts = {account(26)};
    MailAccountsCard& card = *start(vault).accountsCard();
    AppStore& store = driver.harness.store();

    // Closed: the result still arrives.
    card.row("acc-26")->testButton()->click();
    driver.view->hide();
    ASSERT_TRUE(testsDone());
    // This test does not fill the inbox, so the message count is unknown and just the start of the
    // toast is compared.
    EXPECT_TRUE(SettingsPageDriver::toast(store).startsWith("Connected"));

    // Gone: the result finds no page and is dropped.
    store.setToastMessage(std::nullopt);
    driver.view->show();
    card.row("acc-26")->testButton()->click();
    driver.view.reset();
    // With the view destroyed, testsDone has no state to read. A fixed wait keeps the event loop
    // running so that a late result has time to arrive.
    QTest::qWait(1500);
    // The toast was cleared before the second click, so the first half's "Connected" cannot be
    // mistaken for a new result.
    EXPECT_FALSE(store.toastMessage().has_value());
}

} // namespace
} // namespace tovrin
