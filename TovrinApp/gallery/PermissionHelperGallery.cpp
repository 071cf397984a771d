// Renders the screen-capture helper's card, Chinese above English, in the
// dark and the light scheme, to PNG files for reviewers.
// Usage: tovrin-permission-helper-gallery <output folder>   (QT_QPA_PLATFORM=offscreen)
#include "gallery/GalleryImage.hpp"
#include "shell/PermissionDragHelper/PermissionDragHelperController.hpp"
#include "shell/PermissionDragHelper/PermissionDragHelperView.hpp"

#include <QApplication>
#include <QDir>
#include <QPainter>

using namespace tovrin;

namespace {

QImage render(bool dark) {
    const PermissionDragHelperView::Texts texts[] = {
        PermissionDragHelperController::cardTexts(
            ScreenCaptureAccess::Availability::noScreenshotPortal, false),
        PermissionDragHelperController::cardTexts(
            ScreenCaptureAccess::Availability::noScreenshotPortal, true)};
    const QSize panel = PermissionDragHelperView::panelSize;
    QImage image(QSize(panel.width(), panel.height() * 2) * gallery::pixelRatio,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(gallery::pixelRatio);
    // A desktop-like ground so the transparent margin reads as such.
    image.fill(dark ? QColor(58, 62, 74) : QColor(196, 204, 220));
    QPainter painter(&image);
    int y = 0;
    for (const auto& text : texts) {
        PermissionDragHelperView view(text, {}, {});
        view.setPalette(gallery::schemePalette(dark));
        view.render(&painter, QPoint(0, y), QRegion(), QWidget::DrawChildren);
        y += panel.height();
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    gallery::stopCursorBlink();
    const auto folder = gallery::outputFolder(argc, argv);
    if (!folder) {
        return 2;
    }
    for (const bool dark : {true, false}) {
        const QString name = dark ? "permission-helper-dark.png" : "permission-helper-light.png";
        if (!gallery::save(render(dark), folder->filePath(name))) {
            return 1;
        }
    }
    return 0;
}
