// Renders the sync page and the backup and CLI page of the settings window,
// in English and Chinese and in the dark and the light scheme, into PNG
// files for review: `render-settings-pages <output folder>`.

#include "core/base/ItemId.hpp"
#include "platform/XdgAutostartLoginItem.hpp"
#include "settings/SettingsView.hpp"
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"
#include "support/app/WidgetImage.hpp"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace tovrin {
namespace {

VaultData sampleVault(AppLanguage language) {
    VaultData vault;
    vault.settings.language = language;
    for (const auto& [issuer, secret] :
         {std::pair{"GitHub", "JBSWY3DPEHPK3PXP"}, std::pair{"Proton", "MFRGGZDFMZTWQ2LK"}}) {
        TotpItem item;
        item.id = newItemId();
        item.issuer = issuer;
        item.secret = secret;
        vault.totps.push_back(item);
    }
    vault.syncConfig.enabled = true;
    vault.syncConfig.autoSyncOnSave = true;
    vault.syncConfig.url = "https://dav.example.com/remote.php/dav/files/ada/tovrin/";
    vault.syncConfig.username = "ada";
    vault.syncConfig.password = "not-a-real-password";
    vault.syncConfig.passphrase = "correct horse battery staple";
    vault.syncConfig.lastSyncAt = dateFromSeconds(1'767'172'500);
    vault.syncConfig.lastError = "WebDAV HTTP 401: Unauthorized";
    return vault;
}

bool render(const QDir& out, AppLanguage language, bool dark, SettingsSection section,
            const QString& name) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    testing::StoreHarness harness;
    harness.storage->writeAsOtherProcess(sampleVault(language));
    harness.start();
    auto loginItem = std::make_shared<XdgAutostartLoginItem>(
        "io.tovrin.Tovrin", home.filePath(QStringLiteral("tovrin-app")).toStdString());
    SettingsView view(harness.store(), loginItem);
    view.setPalette(testing::schemePalette(dark));
    view.resize(760, section == SettingsSection::sync ? 560 : 720);
    view.selectSection(section);
    if (section == SettingsSection::backupCli) {
        view.state().backupPassphrase = "passphrase";
        view.viewStateChanged();
    }
    view.show();
    // Let the switches finish their slide.
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 600) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    const QString file = out.filePath(
        QStringLiteral("settings-%1-%2-%3.png")
            .arg(name, language == AppLanguage::en ? QStringLiteral("en") : QStringLiteral("zh"),
                 dark ? QStringLiteral("dark") : QStringLiteral("light")));
    QImage image = testing::renderWidget(view, 2);
    // The window's own background, as the desktop would draw it.
    QImage flat(image.size(), QImage::Format_ARGB32_Premultiplied);
    flat.setDevicePixelRatio(image.devicePixelRatio());
    flat.fill(testing::schemePalette(dark).color(QPalette::Window));
    QPainter(&flat).drawImage(0, 0, image);
    if (!flat.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

} // namespace
} // namespace tovrin

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (const auto language : {tovrin::AppLanguage::en, tovrin::AppLanguage::zh}) {
        for (const bool dark : {true, false}) {
            ok = tovrin::render(out, language, dark, tovrin::SettingsSection::sync,
                                QStringLiteral("sync")) &&
                 ok;
            ok = tovrin::render(out, language, dark, tovrin::SettingsSection::backupCli,
                                QStringLiteral("backup")) &&
                 ok;
        }
    }
    return ok ? 0 : 1;
}
