// Renders the shell's own surfaces to PNG files so a reviewer can see them
// without running the application: the status menu in both languages and the
// panel window (the card inside its transparent margin, over a checkerboard
// that shows what is transparent), with its content as it stands.
// Usage: tovrin-shell-gallery <output folder>   (QT_QPA_PLATFORM=offscreen)
#include "DesignSystem/Motion.hpp"
#include "DesignSystem/TovrinBrandIcon.hpp"
#include "core/text/L10n.hpp"
#include "gallery/GalleryImage.hpp"
#include "gallery/StillTime.hpp"
#include "shell/FloatingOtpPanel.hpp"
#include "shell/PanelGeometry.hpp"
#include "shell/ShellContent.hpp"
#include "shell/StatusMenu.hpp"
#include "state/AppStore.hpp"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

using namespace tovrin;

namespace {

// The window over a checkerboard that shows what of it is transparent.
QImage overCheckerboard(QWidget& widget) {
    const QImage window = gallery::render(widget);
    QImage image(window.size(), window.format());
    image.setDevicePixelRatio(window.devicePixelRatio());
    image.fill(QColor(240, 240, 240));
    QPainter painter(&image);
    for (int y = 0; y < widget.height(); y += 8) {
        for (int x = 0; x < widget.width(); x += 8) {
            if (((x + y) / 8) % 2 == 0) {
                painter.fillRect(x, y, 8, 8, QColor(200, 200, 200));
            }
        }
    }
    painter.drawImage(QPoint(), window);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    gallery::stopCursorBlink();
    Motion::setReduced(true);
    const auto out = gallery::outputFolder(argc, argv);
    if (!out) {
        return 2;
    }
    bool ok = true;

    for (const auto& [language, name] :
         {std::pair{AppLanguage::zh, "zh"}, std::pair{AppLanguage::en, "en"}}) {
        StatusMenu menu;
        menu.retranslate(L10n(language));
        menu.adjustSize();
        ok &= gallery::save(gallery::render(menu),
                            out->filePath(QStringLiteral("shell-status-menu-%1.png").arg(name)));
    }

    QTemporaryDir data;
    AppStore store(gallery::stillServices(data.path().toStdString()));
    auto* content = makePanelContent(store, nullptr);
    FloatingOtpPanel panel(content, panelCardSize, nullptr);
    gallery::finishAnimations(panel);
    ok &= gallery::save(overCheckerboard(panel),
                        out->filePath(QStringLiteral("shell-panel-window.png")));

    // The tray icon as it rests and, highlighted, while the panel is open.
    for (const bool dark : {false, true}) {
        for (const bool highlighted : {false, true}) {
            const QString name =
                QStringLiteral("shell-tray-icon%1-%2.png")
                    .arg(highlighted ? "-highlighted" : "", dark ? "dark" : "light");
            ok &= gallery::save(TovrinBrandIcon::menuBarIcon(dark, highlighted)
                                    .pixmap(QSize(22, 22), gallery::pixelRatio)
                                    .toImage(),
                                out->filePath(name));
        }
    }
    return ok ? 0 : 1;
}
