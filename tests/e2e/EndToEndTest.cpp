// The real program on a real display with a tray host, driven with xdotool
// and read through xclip and the session bus, as a person and the desktop
// around it would meet it. Items and accounts are added through the panel
// and the settings window; where a flow needs a vault already set up, it is
// prepared with the core's repository, as another process would, and every
// vault is checked that way.
#include "core/base/Date.hpp"
#include "core/base/ItemId.hpp"
#include "core/totp/TotpEngine.hpp"
#include "core/vault/VaultRepository.hpp"
#include "e2e/RunningApp.hpp"
#include "support/DovecotAccount.hpp"
#include "support/Maildir.hpp"
#include "support/NotificationServer.hpp"
#include "support/ServerEnvironment.hpp"
#include "support/app/Xclip.hpp"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace tovrin {
namespace {

using testing::NotificationServer;
using testing::RunningApp;
using testing::waitFor;

// The mail user of the fixture this suite keeps to (tests/servers/dovecot.sh).
constexpr int mailUser = 24;

const QString utf8 = QStringLiteral("UTF8_STRING");

// The editor's Save button spans the card just above the footer; this is its
// middle, from the panel window's top left corner (the card's, as Xvfb runs
// no compositing manager).
constexpr QPoint saveButtonInPanel{368 / 2, 365};

QString clipboardText() {
    const testing::XclipResult result = testing::readClipboardWithXclip(utf8);
    return result.exitCode == 0 ? QString::fromUtf8(result.output) : QString();
}

TotpItem totpItem(std::string id, std::string issuer, std::string secret) {
    const Date now = systemNow();
    return TotpItem(std::move(id), issuer, "ada@example.com", secret, 6, 30, TotpAlgorithm::sha1,
                    false, {}, now, now);
}

// The item's code now or a moment ago: the step may have turned between the
// copy and the check.
bool isCurrentCode(const TotpItem& item, const QString& text) {
    const Date now = systemNow();
    for (const Date time : {now, now - std::chrono::seconds(3)}) {
        if (text == QString::fromStdString(TotpEngine::code(item, time).code)) {
            return true;
        }
    }
    return false;
}

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work_.isValid());
        setVerdict("refused");
    }

    std::filesystem::path dataDirectory() const {
        return std::filesystem::path(work_.path().toStdString()) / "data";
    }
    QString dataFolder() const { return QString::fromStdString(dataDirectory().string()); }
    QString verdictFile() const { return work_.filePath(QStringLiteral("verdict")); }

    // The device owner's answers so far, in order ("approved", "refused").
    QStringList ownerAnswers() const {
        QFile file(verdictFile() + QStringLiteral(".asked"));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    void setVerdict(const char* verdict) {
        QFile file(verdictFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(verdict);
    }

    // A vault as the user would have left it: English, the hot key on, the
    // clipboard cleared after two seconds, plus whatever `step` adds.
    void seedVault(const VaultRepository::EditingStep& step = {}) {
        VaultRepository(dataDirectory()).mutate([&](VaultData& vault) {
            vault.settings.language = AppLanguage::en;
            vault.settings.globalHotkeyEnabled = true;
            vault.settings.clipboardClearSeconds = 2;
            if (step) {
                step(vault);
            }
        });
    }
    VaultData storedVault() const { return VaultRepository(dataDirectory()).load(); }

    std::unique_ptr<RunningApp> start(const QProcessEnvironment& environment = {}) {
        auto app = std::make_unique<RunningApp>(dataFolder(), verdictFile(), environment);
        EXPECT_TRUE(waitFor([&] { return app->hasTrayIcon(); })) << app->errors().toStdString();
        return app;
    }

    QTemporaryDir work_;
};

TEST_F(EndToEndTest, FirstStartOnAnEmptyFolderShowsTheIconAndEndsCleanly) {
    auto app = start();
    ASSERT_TRUE(app->hasTrayIcon());
    EXPECT_TRUE(app->terminate()) << app->errors().toStdString();
    // Whatever the first start left behind opens as an empty vault.
    const VaultData vault = storedVault();
    EXPECT_TRUE(vault.totps.empty());
    EXPECT_TRUE(vault.imapAccounts.empty());
}

TEST_F(EndToEndTest, FirstStartAddsATotpItemInThePanelAndCopiesItsCode) {
    auto app = start();
    ASSERT_TRUE(app->openPanelFromTray()) << app->errors().toStdString();

    // The editor's fields in their tab order: the import field, Service,
    // Account, Secret. The secret is typed as sites print it.
    testing::pressKeys({QStringLiteral("ctrl+n"), QStringLiteral("Tab"), QStringLiteral("Tab")});
    testing::typeText(QStringLiteral("  GitHub "));
    testing::pressKeys({QStringLiteral("Tab")});
    testing::typeText(QStringLiteral("ada@example.com"));
    testing::pressKeys({QStringLiteral("Tab")});
    testing::typeText(QStringLiteral("jbsw y3dp ehpk 3pxp"));
    const std::filesystem::path vaultFile = dataDirectory() / "vault.enc";
    EXPECT_FALSE(std::filesystem::exists(vaultFile)) << "written before the first save";

    ASSERT_TRUE(app->clickInPanel(saveButtonInPanel));
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(vaultFile); }))
        << "no vault after Save: " << app->errors().toStdString();
    ASSERT_TRUE(waitFor([&] { return storedVault().totps.size() == 1; }));
    const TotpItem stored = storedVault().totps.front();
    EXPECT_EQ(stored.issuer, "GitHub");
    EXPECT_EQ(stored.account, "ada@example.com");
    EXPECT_EQ(stored.secret, "JBSWY3DPEHPK3PXP");
    EXPECT_EQ(stored.digits, 6);
    EXPECT_EQ(stored.period, 30);

    // The new item is the list's only row, and selected.
    testing::pressKeys({QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] { return isCurrentCode(stored, clipboardText()); }))
        << "clipboard: " << clipboardText().toStdString();
    EXPECT_TRUE(app->terminate()) << app->errors().toStdString();
}

TEST_F(EndToEndTest, CopiesATotpCodeWithItsMarkersAndClearsItAfterTheDelay) {
    const TotpItem item = totpItem("totp-1", "GitHub", "JBSWY3DPEHPK3PXP");
    seedVault([&](VaultData& vault) { vault.totps = {item}; });
    auto app = start();
    ASSERT_TRUE(app->openPanelWithHotKey());

    testing::pressKeys({QStringLiteral("Return")});
    ASSERT_TRUE(waitFor([&] { return isCurrentCode(item, clipboardText()); }))
        << "clipboard: " << clipboardText().toStdString();
    const QByteArray targets = testing::readClipboardWithXclip(QStringLiteral("TARGETS")).output;
    for (const char* marker : {"org.nspasteboard.ConcealedType", "org.nspasteboard.TransientType",
                               "x-kde-passwordManagerHint"}) {
        EXPECT_TRUE(targets.contains(marker)) << marker << " missing in " << targets.toStdString();
    }

    EXPECT_TRUE(waitFor([] { return clipboardText().isEmpty(); }))
        << "still on the clipboard after the delay";
    EXPECT_TRUE(app->terminate()) << app->errors().toStdString();
}

TEST_F(EndToEndTest, LockedVaultOpensOnlyWhenTheOwnerApproves) {
    const TotpItem item = totpItem("totp-1", "GitHub", "JBSWY3DPEHPK3PXP");
    seedVault([&](VaultData& vault) {
        vault.totps = {item};
        vault.settings.requireTouchID = true;
    });
    auto app = start();
    ASSERT_TRUE(app->openPanelWithHotKey());

    // Locked, Return asks the owner; refused, it stays locked and a second
    // Return asks again instead of copying. A Return pressed while the owner
    // is still being asked is dropped, so Return is pressed until two
    // requests were answered.
    ASSERT_TRUE(testing::pressKeysUntil({QStringLiteral("Return")},
                                        [&] { return ownerAnswers().size() >= 2; }));
    // A copy after a refusal would come at once.
    testing::processEventsFor(500);
    EXPECT_FALSE(isCurrentCode(item, clipboardText()));

    // Approved, a Return unlocks and the next copies; one pressed while the
    // owner is still being asked is dropped, so Return is pressed until the
    // code comes.
    setVerdict("approved");
    EXPECT_TRUE(testing::pressKeysUntil({QStringLiteral("Return")},
                                        [&] { return isCurrentCode(item, clipboardText()); }))
        << "clipboard: " << clipboardText().toStdString();
    EXPECT_TRUE(app->terminate()) << app->errors().toStdString();
    // The lock is a setting of the vault, not of the session: it stays.
    EXPECT_TRUE(storedVault().settings.requireTouchID);
}

TEST_F(EndToEndTest, TakesUpAVaultChangedByAnotherProcess) {
    const TotpItem first = totpItem("totp-1", "GitHub", "JBSWY3DPEHPK3PXP");
    const TotpItem second = totpItem("totp-2", "Gitea", "GEZDGNBVGY3TQOJQ");
    seedVault([&](VaultData& vault) { vault.totps = {first}; });
    auto app = start();
    // The program reads the vault just after it docks its icon: another
    // process swaps the items before, during or after that read.
    VaultRepository(dataDirectory()).mutate([&](VaultData& vault) { vault.totps = {second}; });

    // Opening the panel reads the changed file in the background; until it
    // is in, Return copies the old row's code.
    ASSERT_TRUE(app->openPanelWithHotKey());
    EXPECT_TRUE(testing::pressKeysUntil({QStringLiteral("Return")},
                                        [&] { return isCurrentCode(second, clipboardText()); }))
        << "clipboard: " << clipboardText().toStdString();
    EXPECT_TRUE(app->terminate()) << app->errors().toStdString();
    const VaultData vault = storedVault();
    ASSERT_EQ(vault.totps.size(), 1u);
    EXPECT_EQ(vault.totps.front().id, "totp-2");
}

class MailEndToEndTest : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        maildir_ = testing::dovecotMaildir(mailUser);
        testing::emptyMaildir(maildir_);
        ASSERT_TRUE(notifications_.start());
    }

    std::string maildir_;
    NotificationServer notifications_;
};

TEST_F(MailEndToEndTest, AddsAnAccountInTheSettingsThenAnnouncesAndCopiesAVerificationCode) {
    const auto dovecot = testing::serverEnvironment("dovecot");
    const QString user = QString::fromStdString(dovecot.at("DOVECOT_USER_24"));
    const QString password = QString::fromStdString(dovecot.at("DOVECOT_PASSWORD_24"));
    // New accounts use TLS; the user's system trusts the server's CA.
    QProcessEnvironment trust;
    trust.insert(QStringLiteral("SSL_CERT_FILE"),
                 QString::fromStdString(dovecot.at("DOVECOT_CA_FILE")));
    auto app = start(trust);
    ASSERT_TRUE(app->openPanelFromTray()) << app->errors().toStdString();
    testing::pressKeys({QStringLiteral("ctrl+comma")});
    ASSERT_TRUE(waitFor([&] { return app->windowFocused(QStringLiteral("Tovrin Settings")); }))
        << app->errors().toStdString();

    // The settings open on the mail page, whose last card adds an account.
    // Its buttons are off until the form is complete, so going back from the
    // window's first control the tab order meets Label, Port, Host,
    // Password, then Email.
    testing::pressKeys(QStringList(5, QStringLiteral("shift+Tab")));
    testing::typeText(user);
    testing::pressKeys({QStringLiteral("Tab")});
    testing::typeText(password);
    testing::pressKeys({QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
    testing::typeText(QString::fromStdString(dovecot.at("DOVECOT_HOST")));
    testing::pressKeys({QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
    testing::typeText(QString::fromStdString(dovecot.at("DOVECOT_TLS_PORT")));
    testing::pressKeys({QStringLiteral("Tab")});
    testing::typeText(QStringLiteral("Work"));
    // Past Test Connection to Save, which tests the login before it adds.
    testing::pressKeys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")});
    ASSERT_TRUE(waitFor([&] { return storedVault().imapAccounts.size() == 1; }))
        << app->errors().toStdString();
    const ImapAccount account = storedVault().imapAccounts.front();
    EXPECT_EQ(account.label, "Work");
    EXPECT_EQ(account.host, dovecot.at("DOVECOT_HOST"));
    EXPECT_EQ(account.port, std::stoll(dovecot.at("DOVECOT_TLS_PORT")));
    EXPECT_TRUE(account.useTLS);
    EXPECT_EQ(QString::fromStdString(account.username), user);
    // Compared without printing: a password stays out of the test's output.
    EXPECT_TRUE(account.password == password.toStdString()) << "another password was stored";
    EXPECT_TRUE(account.enabled);
    testing::pressKeys({QStringLiteral("ctrl+w")});

    testing::deliverToMaildir(maildir_,
                              testing::plainTextMessage("Your GitHub verification code",
                                                        "Your verification code is 482913.",
                                                        "GitHub <noreply@github.com>"));
    ASSERT_TRUE(app->openPanelFromTray());
    testing::pressKeys({QStringLiteral("ctrl+r")});
    ASSERT_TRUE(waitFor([&] { return !notifications_.received.empty(); }))
        << app->errors().toStdString();
    const auto& notification = notifications_.received.front();
    EXPECT_TRUE(notification.summary.contains(QStringLiteral("482913")))
        << notification.summary.toStdString();

    testing::pressKeys({QStringLiteral("ctrl+2"), QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([] { return clipboardText() == QStringLiteral("482913"); }))
        << "clipboard: " << clipboardText().toStdString();

    // The record's save may still be waiting: ending now must write it.
    EXPECT_TRUE(app->terminate()) << app->errors().toStdString();
    const VaultData vault = storedVault();
    ASSERT_EQ(vault.emails.size(), 1u);
    EXPECT_EQ(vault.emails.front().bestOtpCode(), std::optional<std::string>("482913"));
}

// An edit in each program syncs its vault: the first puts it on the server,
// the second merges it with its own.
TEST_F(EndToEndTest, SyncsTwoDataFoldersThroughWebDav) {
    const auto apache = testing::serverEnvironment("apache");
    const WebDavSyncConfig sync =
        WebDavSyncConfig::make({.enabled = true,
                                .url = apache.at("APACHE_DAV_URL") + "e2e-" + newItemId() + ".tvk",
                                .username = apache.at("APACHE_USER"),
                                .password = apache.at("APACHE_PASSWORD"),
                                .passphrase = "correct horse battery staple",
                                .autoSyncOnSave = true});
    const std::filesystem::path laptop = dataDirectory() / "laptop";
    const std::filesystem::path desktop = dataDirectory() / "desktop";
    for (const auto& [folder, item] :
         {std::pair{laptop, totpItem("totp-laptop", "GitHub", "JBSWY3DPEHPK3PXP")},
          std::pair{desktop, totpItem("totp-desktop", "Gitea", "GEZDGNBVGY3TQOJQ")}}) {
        VaultRepository(folder).mutate([&](VaultData& vault) {
            vault.settings.language = AppLanguage::en;
            vault.settings.globalHotkeyEnabled = true;
            vault.totps = {item};
            vault.syncConfig = sync;
        });
    }

    for (const auto& folder : {laptop, desktop}) {
        RunningApp app(QString::fromStdString(folder.string()), verdictFile());
        ASSERT_TRUE(waitFor([&] { return app.hasTrayIcon(); })) << app.errors().toStdString();
        ASSERT_TRUE(app.openPanelWithHotKey());
        // Pin, the fourth entry of the row's menu.
        ASSERT_TRUE(app.chooseInFirstRowMenu({QStringLiteral("Down"), QStringLiteral("Down"),
                                              QStringLiteral("Down"), QStringLiteral("Down"),
                                              QStringLiteral("Return")}));
        ASSERT_TRUE(waitFor([&] {
            return VaultRepository(folder).load().syncConfig.lastSyncAt.has_value();
        })) << "no sync after the edit: "
            << VaultRepository(folder).load().syncConfig.lastError.value_or("no error");
        EXPECT_TRUE(app.terminate()) << app.errors().toStdString();
    }
    const VaultData laptopVault = VaultRepository(laptop).load();
    ASSERT_EQ(laptopVault.totps.size(), 1u);
    EXPECT_TRUE(laptopVault.totps.front().favorite);
    const VaultData desktopVault = VaultRepository(desktop).load();
    ASSERT_EQ(desktopVault.totps.size(), 2u) << "the desktop did not take the laptop's item";
    for (const TotpItem& item : desktopVault.totps) {
        EXPECT_TRUE(item.favorite) << item.id;
    }
}

} // namespace
} // namespace tovrin
