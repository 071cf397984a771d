// Renders the screen-capture helper's card, Chinese above English, in the
// dark and the light scheme, to PNG files for reviewers.
// Usage: tovrin-permission-helper-gallery <output folder>   (QT_QPA_PLATFORM=offscreen)
#include "shell/PermissionDragHelper/PermissionDragHelperController.hpp"
#include "shell/PermissionDragHelper/PermissionDragHelperView.hpp"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <cstdio>

using namespace tovrin;

namespace {

constexpr qreal pixelRatio = 2;

QPalette schemePalette(bool dark) {
    QPalette palette;
    const QColor window = dark ? QColor(30, 30, 32) : QColor(236, 236, 238);
    const QColor text = dark ? QColor(235, 235, 240) : QColor(28, 28, 30);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Mid, dark ? QColor(90, 90, 96) : QColor(160, 160, 166));
    palette.setColor(QPalette::Highlight, QColor(10, 132, 255));
    return palette;
}

QImage render(bool dark) {
    const PermissionDragHelperView::Texts texts[] = {
        PermissionDragHelperController::cardTexts(
            ScreenCaptureAccess::Availability::noScreenshotPortal, false),
        PermissionDragHelperController::cardTexts(
            ScreenCaptureAccess::Availability::noScreenshotPortal, true)};
    const QSize panel = PermissionDragHelperView::panelSize;
    QImage image(QSize(panel.width(), panel.height() * 2) * pixelRatio,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    // A desktop-like ground so the transparent margin reads as such.
    image.fill(dark ? QColor(58, 62, 74) : QColor(196, 204, 220));
    QPainter painter(&image);
    int y = 0;
    for (const auto& text : texts) {
        PermissionDragHelperView view(text, {}, {});
        view.setPalette(schemePalette(dark));
        view.render(&painter, QPoint(0, y), QRegion(), QWidget::DrawChildren);
        y += panel.height();
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: tovrin-permission-helper-gallery <output folder>\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const bool dark : {true, false}) {
        const QString name = dark ? "permission-helper-dark.png" : "permission-helper-light.png";
        if (!render(dark).save(folder.filePath(name))) {
            return 1;
        }
    }
    return 0;
}
