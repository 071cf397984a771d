// The sync page against a real Apache mod_dav on 127.0.0.1: what is typed
// is saved without an automatic sync, Test reads the server, Sync Now runs
// the store's sync, and pushes and pulls of another device meet it there.

#include "settings/SettingsSyncPage.hpp"

#include "core/base/ItemId.hpp"
#include "core/sync/WebDavSyncService.hpp"
#include "core/vault/VaultRepository.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsPillButton.hpp"
#include "settings/SettingsSecureFieldBox.hpp"
#include "settings/SettingsStatusBanner.hpp"
#include "settings/SettingsTextFieldBox.hpp"
#include "support/ServerEnvironment.hpp"
#include "tests/settings/SettingsPageFixture.hpp"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;

// Each call gives a new id, so two items with the same issuer are still two items. Both dates are
// the same fixed moment, which keeps the clock out of what is compared.
TotpItem totp(const std::string& issuer, const std::string& secret) {
    TotpItem item;
    item.id = newItemId();
    item.issuer = issuer;
    item.secret = secret;
    item.createdAt = dateFromSeconds(1'700'000'000);
    item.updatedAt = item.createdAt;
    return item;
}

// Sorted because the tests ask which items arrived, not in what order a pull left them: a vault
// holding Mastodon before GitHub still reads as GitHub, Mastodon.
std::vector<std::string> issuers(const VaultData& vault) {
    std::vector<std::string> names;
    for (const TotpItem& item : vault.totps) {
        names.push_back(item.issuer);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SettingsSyncPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto apache = tovrin::testing::serverEnvironment("apache");
        // A new id names a new folder for each test, so no snapshot of an earlier test or run can
        // be found there.
        folderUrl = apache.at("APACHE_DAV_URL") + newItemId() + "/";
        user = apache.at("APACHE_USER");
        password = apache.at("APACHE_PASSWORD");
        // The page's Sync Now goes through the store's runner: here the core
        // itself, on the store's repository.
        fixture.harness.webDavSync->setScript([](VaultRepository& repository, WebDavSyncMode mode) {
            // Runs the real sync in place of a scripted answer, so Sync Now and syncWebDav talk to
            // the server, while the fake still counts the calls for syncCount.
            return WebDavSyncService::sync(repository, mode);
        });
    }

    // Puts one GitHub item in the caller's vault and turns sync on. The two flags are set after
    // the caller's config was filled in, so they hold whatever it said. Address, user and
    // passphrase stay as the caller gave them, empty by default.
    AppStore& start(VaultData vault = {}) {
        vault.totps.push_back(totp("GitHub", "JBSWY3DPEHPK3PXP"));
        // Every save that asked for it would start a sync now.
        vault.syncConfig.autoSyncOnSave = true;
        vault.syncConfig.enabled = true;
        return fixture.start(std::move(vault), SettingsSection::sync);
    }

    // Complete settings for this test's folder; the password is left to the caller so that a wrong
    // one can be tried. The passphrase has no leading space, though the first test types one: the
    // other device must still open that snapshot, so the sync may not depend on the space.
    WebDavSyncConfig serverConfig(std::string withPassword) const {
        WebDavSyncConfig config;
        config.enabled = true;
        config.url = folderUrl;
        config.username = user;
        config.password = std::move(withPassword);
        config.passphrase = "correct horse";
        return config;
    }

    void click(const char* name) {
        auto* button = fixture.find<SettingsPillButton>(name);
        // A failed ASSERT only leaves this helper, not the test, so the button's name is added to
        // tell which click was refused.
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A hidden banner may still hold an old message, so visibility is asked first. The answer
    // "(none)" lets a test state that nothing is shown.
    QString banner() {
        auto* shown = fixture.find<SettingsStatusBanner>("syncStatusBanner");
        return shown->isVisible() ? shown->message() : QStringLiteral("(none)");
    }

    // Types into a field and ends the editing there.
    template <class Field> void finish(const char* name, const QString& text) {
        fixture.type<Field>(name, text);
        // Return makes the QLineEdit report that editing has finished; text that was only typed
        // has not been through that step.
        QTest::keyClick(fixture.find<Field>(name)->lineEdit(), Qt::Key_Return);
    }

    QString statusLine() { return fixture.find<SettingsLabel>("syncStatusLine")->text(); }

    // Also true when no test was ever started, so it means something only straight after a click
    // on the test button.
    bool testFinished() {
        return fixture.harness.waitUntil([&] { return !fixture.view->state().isTestingSync; });
    }

    tovrin::testing::SettingsPageFixture fixture;
    std::string folderUrl;
    std::string user;
    std::string password;
};

// Goes from an empty page to an exchange between two devices. The items tell the steps apart:
// GitHub leaves here with Sync Now, Mastodon comes from the other device, and Proton is pushed
// from here, so the other device ends with three.
TEST_F(SettingsSyncPageTest, ConfiguredByTypingThenTestedAndSyncedWithTheServer) {
    AppStore& store = start();
    // Sync is enabled in this vault but has no address, which is not enough to count as configured
    // or to free the buttons.
    EXPECT_EQ(statusLine(), "Not Configured");
    EXPECT_FALSE(fixture.find<SettingsPillButton>("syncTestButton")->isEnabled());
    EXPECT_FALSE(fixture.find<SettingsPillButton>("syncNowButton")->isEnabled());

    // Where the vault goes is set when each field is done, once the owner
    // approves; the password is stored as it is typed.
    finish<SettingsTextFieldBox>("syncUrlField", QString::fromStdString(folderUrl));
    finish<SettingsTextFieldBox>("syncUsernameField", QString::fromStdString(user));
    // Typed but not finished with Return: the password must be stored without that step and
    // without asking the owner.
    fixture.type<SettingsSecureFieldBox>("syncPasswordField", QString::fromStdString(password));
    finish<SettingsSecureFieldBox>("syncPassphraseField", QStringLiteral(" correct horse"));
    // The approval is answered later, on the event loop. The passphrase was the last field, so
    // once it is stored the prompts can be counted.
    ASSERT_TRUE(fixture.harness.waitUntil(
        [&] { return store.vault().syncConfig.passphrase == " correct horse"; }));
    // One prompt each for address, user name and passphrase; a fourth would mean that the password
    // asked too.
    EXPECT_EQ(fixture.harness.authenticator->promptedPurposes(),
              std::vector<OwnerCheckPurpose>(3, OwnerCheckPurpose::changeSyncDestination));
    // Passes the save delay, then the automatic sync's delay, and a second more. A sync started by
    // one of these saves would have been counted by now, as the vault has autoSyncOnSave turned
    // on.
    fixture.harness.advance(AppStore::saveDebounce + AppStore::webDavAutoSyncDelay + 1s);

    // Stored as typed, spaces and all, and saved without a sync.
    const VaultData saved = fixture.harness.storage->readAsOtherProcess();
    EXPECT_EQ(saved.syncConfig.url, folderUrl);
    EXPECT_EQ(saved.syncConfig.username, user);
    EXPECT_EQ(saved.syncConfig.password, password);
    EXPECT_EQ(saved.syncConfig.passphrase, " correct horse");
    EXPECT_EQ(fixture.harness.webDavSync->syncCount(), 0);
    // Now configured, but no sync has ended yet, so the line changes from "Not Configured" to
    // "Never".
    EXPECT_EQ(statusLine(), "Never");

    // No snapshot on the server yet: the server answers and that is fine.
    click("syncTestButton");
    // Read straight after the click, without a wait, so the button must show its busy title at
    // once.
    EXPECT_EQ(fixture.find<SettingsPillButton>("syncTestButton")->title(), "Testing…");
    ASSERT_TRUE(testFinished());
    EXPECT_EQ(banner(), "✓ Connected");
    // Reaching the server is not a sync: the time of the last one stays unset.
    EXPECT_FALSE(store.vault().syncConfig.lastSyncAt);

    click("syncNowButton");
    // The test's "Connected" line goes with the click, while the sync is still running.
    EXPECT_EQ(banner(), "(none)");
    ASSERT_TRUE(fixture.waitForToast("Sync Complete"));
    // Waited for apart from the toast, so that the checks below do not depend on which of the two
    // comes first.
    ASSERT_TRUE(fixture.harness.waitUntil([&] { return !store.isSyncingWebDav(); }));
    ASSERT_TRUE(store.vault().syncConfig.lastSyncAt);
    // Only the beginning is compared, since the time behind it depends on when the test runs.
    EXPECT_TRUE(statusLine().startsWith("Last Synced · ")) << statusLine().toStdString();
    EXPECT_EQ(banner(), "(none)");

    // What Sync Now put there, another device pulls; what that device then
    // pushes, this one pulls.
    QTemporaryDir otherDirectory;
    VaultRepository other(std::filesystem::path(otherDirectory.path().toStdString()));
    // The second device starts with an empty vault and gets nothing but the settings, so the
    // GitHub item it shows after the pull can only have come from the server.
    other.mutate([&](VaultData& vault) { vault.syncConfig = serverConfig(password); });
    WebDavSyncService::sync(other, WebDavSyncMode::pull);
    EXPECT_EQ(issuers(other.load()), (std::vector<std::string>{"GitHub"}));
    other.mutate(
        [](VaultData& vault) { vault.totps.push_back(totp("Mastodon", "GEZDGNBVGY3TQOJQ")); });
    // Called directly on the repository, so the push is done when the call returns and needs no
    // waiting.
    WebDavSyncService::sync(other, WebDavSyncMode::push);

    store.syncWebDav(WebDavSyncMode::pull, false);
    ASSERT_TRUE(fixture.waitForToast("Sync Complete"));
    ASSERT_TRUE(fixture.harness.waitUntil([&] { return !store.isSyncingWebDav(); }));
    EXPECT_EQ(issuers(store.vault()), (std::vector<std::string>{"GitHub", "Mastodon"}));

    // And a push from here replaces the server's copy.
    store.editVault(
        [](VaultData& vault) { vault.totps.push_back(totp("Proton", "MFRGGZDFMZTWQ2LK")); });
    // The sync works on the repository, not on the store's copy in memory, so the edit is handed
    // over for saving before the push is asked for.
    store.persist(false);
    store.syncWebDav(WebDavSyncMode::push, false);
    ASSERT_TRUE(fixture.harness.waitUntil([&] { return !store.isSyncingWebDav(); }));
    WebDavSyncService::sync(other, WebDavSyncMode::pull);
    EXPECT_EQ(issuers(other.load()), (std::vector<std::string>{"GitHub", "Mastodon", "Proton"}));
}

// Types the same new address twice and changes only the owner's answer: refused, the vault stays
// with the old folder; approved, the next sync goes to the new one.
TEST_F(SettingsSyncPageTest, TheVaultGoesSomewhereNewOnlyWithTheOwnersApproval) {
    VaultData vault;
    vault.syncConfig = serverConfig(password);
    AppStore& store = start(vault);
    const std::string elsewhere =
        tovrin::testing::serverEnvironment("apache").at("APACHE_DAV_URL") + newItemId() + "/";
    auto* urlField = fixture.find<SettingsTextFieldBox>("syncUrlField");

    fixture.harness.authenticator->setVerdict({OwnerCheckOutcome::refused, {}});
    // The field already holds the old address; it is emptied so that the new one does not end up
    // joined to it.
    urlField->lineEdit()->clear();
    finish<SettingsTextFieldBox>("syncUrlField", QString::fromStdString(elsewhere));
    // The refusal shows as the field going back to the stored address, which takes a turn of the
    // event loop.
    ASSERT_TRUE(fixture.harness.waitUntil(
        [&] { return urlField->text() == QString::fromStdString(folderUrl); }));
    EXPECT_TRUE(store.toastMessage()->starts_with("Authentication failed"));
    // Past the save delay, so that a change kept by mistake would have reached the disk before it
    // is read.
    fixture.harness.advance(AppStore::saveDebounce + 1s);
    EXPECT_EQ(fixture.harness.storage->readAsOtherProcess().syncConfig.url, folderUrl);

    fixture.harness.authenticator->setVerdict({OwnerCheckOutcome::approved, {}});
    urlField->lineEdit()->clear();
    finish<SettingsTextFieldBox>("syncUrlField", QString::fromStdString(elsewhere));
    ASSERT_TRUE(
        fixture.harness.waitUntil([&] { return store.vault().syncConfig.url == elsewhere; }));
    click("syncNowButton");
    ASSERT_TRUE(fixture.waitForToast("Sync Complete"));
    ASSERT_TRUE(fixture.harness.waitUntil([&] { return !store.isSyncingWebDav(); }));

    // The snapshot is at the new address.
    QTemporaryDir otherDirectory;
    VaultRepository other(std::filesystem::path(otherDirectory.path().toStdString()));
    other.mutate([&](VaultData& vault) {
        vault.syncConfig = serverConfig(password);
        vault.syncConfig.url = elsewhere;
    });
    WebDavSyncService::sync(other, WebDavSyncMode::pull);
    // The new folder has an id of its own and was empty before Sync Now, so finding GitHub there
    // proves where the snapshot went.
    EXPECT_EQ(issuers(other.load()), (std::vector<std::string>{"GitHub"}));
}

TEST_F(SettingsSyncPageTest, AWrongPasswordFailsTheTestAndTheSyncInRed) {
    VaultData vault;
    vault.syncConfig = serverConfig("not the password");
    AppStore& store = start(vault);
    // Kept from before the click, to compare with what is on disk once the connection test is
    // over.
    const std::string stored = fixture.harness.storage->readAsOtherProcess().syncConfig.password;

    click("syncTestButton");
    ASSERT_TRUE(testFinished());
    EXPECT_TRUE(banner().startsWith("✗ ")) << banner().toStdString();
    // 401 is the HTTP status for missing or wrong credentials, so the message must carry the
    // server's own answer and not just say that something failed.
    EXPECT_TRUE(banner().contains("401")) << banner().toStdString();
    EXPECT_FALSE(fixture.find<SettingsStatusBanner>("syncStatusBanner")->showsSuccess());
    // A test writes nothing.
    EXPECT_FALSE(store.vault().syncConfig.lastError);
    EXPECT_EQ(fixture.harness.storage->readAsOtherProcess().syncConfig.password, stored);

    // Sync Now drops the test's line; the failed sync's stored error shows.
    click("syncNowButton");
    // Only the end of the sync is awaited, as the failure's wording is not known beforehand.
    ASSERT_TRUE(fixture.harness.waitUntil([&] { return !store.isSyncingWebDav(); }));
    // An ASSERT, because the next line reads the value inside the optional.
    ASSERT_TRUE(store.vault().syncConfig.lastError);
    EXPECT_EQ(banner(), QString::fromStdString("✗ " + *store.vault().syncConfig.lastError));
    EXPECT_TRUE(store.toastMessage()->starts_with("Sync Failed: "));
    // A sync that failed does not count as the last one, so the line stays at "Never".
    EXPECT_EQ(statusLine(), "Never");
}

// Needs no server, so it stands outside the Apache fixture: the warning is decided from the
// address alone.
TEST(SettingsSyncPageWarningTest, APlainHttpAddressOfAnotherMachineIsWarnedAbout) {
    struct Case {
        const char* address;
        bool warned;
    };
    const Case cases[] = {
        {"http://nas.example:5005/dav/", true},
        {"http://10.0.0.2/webdav/", true},
        {"https://dav.example.com/remote.php/dav/", false},
        {"http://127.0.0.1:8080/dav/", false},
        {"http://localhost/dav/", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        tovrin::testing::SettingsPageFixture fixture;
        VaultData vault;
        vault.syncConfig.enabled = true;
        vault.syncConfig.url = c.address;
        vault.syncConfig.username = "ann";
        vault.syncConfig.password = "dav-password";
        fixture.start(std::move(vault), SettingsSection::sync);
        auto* warning = fixture.find<SettingsLabel>("syncUrlWarning");
        ASSERT_NE(warning, nullptr);
        // isVisibleTo asks whether the label would show if the view did, so the answer does not
        // hang on the window being on screen.
        EXPECT_EQ(warning->isVisibleTo(fixture.view.get()), c.warned);
        // Without a warning the text must be empty too, not merely hidden.
        EXPECT_EQ(warning->text(), c.warned ? QStringLiteral("This address is not encrypted: the "
                                                             "password would travel in the clear")
                                            : QString());
        // Warned, not refused: the address stays as it is.
        EXPECT_EQ(fixture.store().vault().syncConfig.url, c.address);
    }
}

} // namespace
} // namespace tovrin
