// Renders the shell's own surfaces to PNG files so a reviewer can see them
// without running the application: the status menu in both languages and the
// panel window (the card inside its transparent margin, over a checkerboard
// that shows what is transparent), with its content as it stands.
// Usage: tovrin-shell-gallery <output folder>   (QT_QPA_PLATFORM=offscreen)
#include "DesignSystem/TovrinBrandIcon.hpp"
#include "core/text/L10n.hpp"
#include "shell/FloatingOtpPanel.hpp"
#include "shell/PanelGeometry.hpp"
#include "shell/ShellContent.hpp"
#include "shell/StatusMenu.hpp"
#include "state/AppStore.hpp"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

using namespace tovrin;

namespace {

constexpr qreal pixelRatio = 2;

QImage render(QWidget& widget, bool checkerboard) {
    widget.ensurePolished();
    QImage image(widget.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (checkerboard) {
        for (int y = 0; y < widget.height(); y += 8) {
            for (int x = 0; x < widget.width(); x += 8) {
                const bool dark = ((x + y) / 8) % 2 == 0;
                painter.fillRect(x, y, 8, 8, dark ? QColor(200, 200, 200) : QColor(240, 240, 240));
            }
        }
    }
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool save(const QImage& image, const QString& path) {
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: tovrin-shell-gallery <output folder>\n", stderr);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;

    for (const auto& [language, name] :
         {std::pair{AppLanguage::zh, "zh"}, std::pair{AppLanguage::en, "en"}}) {
        StatusMenu menu;
        menu.retranslate(L10n(language));
        menu.adjustSize();
        ok &= save(render(menu, false),
                   out.filePath(QStringLiteral("shell-status-menu-%1.png").arg(name)));
    }

    QTemporaryDir data;
    AppStore store(productionAppStoreServices(data.path().toStdString()));
    auto* content = makePanelContent(store, nullptr);
    FloatingOtpPanel panel(content, panelCardSize, nullptr);
    ok &= save(render(panel, true), out.filePath(QStringLiteral("shell-panel-window.png")));

    ok &= save(TovrinBrandIcon::menuBarIcon(false).pixmap(QSize(22, 22), pixelRatio).toImage(),
               out.filePath(QStringLiteral("shell-tray-icon-light.png")));
    ok &= save(TovrinBrandIcon::menuBarIcon(true).pixmap(QSize(22, 22), pixelRatio).toImage(),
               out.filePath(QStringLiteral("shell-tray-icon-dark.png")));
    return ok ? 0 : 1;
}
