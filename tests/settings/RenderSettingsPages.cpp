// Renders the settings window's pages in both languages and both schemes to
// PNG files, so a reviewer can see them without running the application.
// Usage: tovrin-settings-render <output folder>   (QT_QPA_PLATFORM=offscreen)
#include "DesignSystem/Motion.hpp"
#include "gallery/GalleryImage.hpp"
#include "platform/XdgAutostartLoginItem.hpp"
#include "settings/SettingsPage.hpp"
#include "settings/SettingsPathBox.hpp"
#include "settings/SettingsView.hpp"
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"
#include "support/app/WidgetImage.hpp"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTemporaryDir>
#include <cstdio>

using namespace tovrin;

namespace {

constexpr qreal pixelRatio = 2;

// Where the data folder is said to be: the real one is a temporary folder
// with a new name on every run.
const QString sampleVaultPath = QStringLiteral("/home/ann/.local/share/tovrin/vault.enc");

// Builds the vault that the pictures show. Times are counted back from now, which the caller takes
// from the harness clock, so the events lie 3, 26, 95 and 240 minutes before it.
VaultData sampleVault(Date now) {
    VaultData vault;
    vault.settings.clipboardClearSeconds = 30;
    vault.settings.globalHotkeyEnabled = true;
    const auto at = [&](int minutesAgo) { return now - std::chrono::minutes(minutesAgo); };
    // One event for each of three decisions, and a last one with neither decision nor detail, so
    // that the row without them is pictured too.
    vault.auditLog = {
        AuditEvent{"e1", at(3), "tovrin-cli", "GitHub", "get password", "allowed",
                   "Read by an agent through tovrin get"},
        AuditEvent{"e2", at(26), "tovrin-cli", "AWS root", "get value", "approved",
                   "Approved on this machine"},
        AuditEvent{"e3", at(95), "tovrin-cli", "Bank login", "get password", "denied",
                   "The policy denies AI access to this credential"},
        AuditEvent{"e4", at(240), "Tovrin", "2FA", "export plaintext", "", ""},
    };
    for (int index = 0; index < 3; ++index) {
        EmailOtpRecord record;
        // The ids acc:0 to acc:2 start with the id of the account added below.
        record.id = "acc:" + std::to_string(index);
        record.receivedAt = now;
        vault.emails.push_back(record);
    }
    for (const auto& [issuer, secret] :
         {std::pair{"GitHub", "JBSWY3DPEHPK3PXP"}, std::pair{"Proton", "MFRGGZDFMZTWQ2LK"}}) {
        TotpItem item;
        item.id = issuer;
        item.issuer = issuer;
        item.secret = secret;
        vault.totps.push_back(item);
    }
    vault.syncConfig.enabled = true;
    vault.syncConfig.autoSyncOnSave = true;
    vault.syncConfig.url = "https://dav.example.com/remote.php/dav/files/ann/tovrin/";
    vault.syncConfig.username = "ann";
    vault.syncConfig.password = "not-a-real-password";
    vault.syncConfig.passphrase = "correct horse battery staple";
    vault.syncConfig.lastSyncAt = at(5);
    // Set together with a last sync time, so the sync page has both to show.
    vault.syncConfig.lastError = "WebDAV HTTP 401: Unauthorized";
    ImapAccount account;
    account.id = "acc";
    account.username = "ann@example.com";
    vault.imapAccounts.push_back(account);
    return vault;
}

// Draws one section at a width of 740 and the given height and saves it. The view is shown first
// and its animations are run to their end, so that no picture catches a transition halfway.
// Returns false if the file could not be written, for instance because the output folder does not
// exist: nothing here creates it.
bool render(SettingsView& view, SettingsSection section, int height, const QString& path) {
    view.selectSection(section);
    view.resize(740, height);
    view.show();
    gallery::finishAnimations(view);
    // Repeated for every picture, after the section is selected, so that boxes on a page just
    // opened are covered. The loop's path hides the parameter only inside the loop; the save below
    // uses the file path again.
    for (auto* path : view.findChildren<SettingsPathBox*>()) {
        path->setPath(sampleVaultPath);
    }
    const QImage image = testing::renderWidget(view, pixelRatio);
    view.hide();
    return image.save(path);
}

} // namespace

int main(int argc, char** argv) {
    // Comes before the argument check because QApplication takes the options it knows, such as
    // -platform, out of argc and argv.
    QApplication app(argc, argv);
    gallery::stopCursorBlink();
    Motion::setReduced(true);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        // Exit codes: 2 for wrong usage, 1 if a picture could not be written, 0 otherwise.
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir config;
    // Has to be set before the login item looks for its entry, so that the pictures do not depend
    // on the user's own autostart folder.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    testing::StoreHarness harness;
    // Written before the store starts, which then loads it as an existing vault.
    harness.storage->writeAsOtherProcess(sampleVault(harness.time->now()));
    AppStore& store = harness.start();
    SettingsView view(
        store, std::make_shared<XdgAutostartLoginItem>("io.tovrin.Tovrin", "/usr/bin/tovrin-app"));
    const struct {
        SettingsSection section;
        const char* name;
        int height;
    } pages[] = {
        {SettingsSection::general, "general", 760},
        {SettingsSection::audit, "audit", 560},
        {SettingsSection::sync, "sync", 560},
        {SettingsSection::backupCli, "backup", 720},
    };
    // Set once, ahead of the loops, so it holds for every picture.
    view.state().backupPassphrase = "passphrase";
    int failures = 0;
    // Two languages, two schemes and four pages make 16 files, the first being
    // settings-general-zh-light.png. The same view is used throughout and follows the store's
    // language and the palette it is given.
    for (const auto language : {AppLanguage::zh, AppLanguage::en}) {
        store.editVault([&](VaultData& vault) { vault.settings.language = language; });
        for (const bool dark : {false, true}) {
            view.setPalette(testing::schemePalette(dark));
            for (const auto& page : pages) {
                const QString file =
                    QStringLiteral("settings-%1-%2-%3.png")
                        .arg(QString::fromLatin1(page.name),
                             language == AppLanguage::zh ? QStringLiteral("zh")
                                                         : QStringLiteral("en"),
                             dark ? QStringLiteral("dark") : QStringLiteral("light"));
                if (!render(view, page.section, page.height, out.filePath(file))) {
                    std::fprintf(stderr, "could not write %s\n", qPrintable(file));
                    // A failed file is counted and the loop goes on, so one run reports every file
                    // of the loop that fails.
                    ++failures;
                }
            }
        }
    }
    // The audit page's empty state.
    store.editVault([](VaultData& vault) { vault.auditLog.clear(); });
    // The loops end with English and the dark palette. English is what the file name below says,
    // but light has to be set again.
    view.setPalette(testing::schemePalette(false));
    if (!render(view, SettingsSection::audit, 400,
                out.filePath(QStringLiteral("settings-audit-empty-en-light.png")))) {
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
