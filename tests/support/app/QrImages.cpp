/*
 * Draws QR codes as images and places them on larger pages, so that scanning can be tried at
 * different sizes, colours and angles.
 */
#include "QrImages.hpp"

#include <QPainter>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace tovrin::testing {

QImage qrImage(const std::string& text, int pixelsPerModule, QColor dark, QColor light) {
    constexpr int quietZone = 4;
    // The writer's own margin is off because the quiet zone is added here. A symbol 21 modules
    // wide becomes 21 + 2 * 4 = 29 modules, which at 3 pixels a module gives an image 87 pixels
    // wide.
    const ZXing::BitMatrix matrix =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(0).encode(text, 0, 0);
    const int modules = matrix.width() + 2 * quietZone;
    QImage image(modules * pixelsPerModule, modules * pixelsPerModule, QImage::Format_RGB32);
    image.fill(light);
    QPainter painter(&image);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            if (matrix.get(x, y)) {
                painter.fillRect((x + quietZone) * pixelsPerModule,
                                 (y + quietZone) * pixelsPerModule, pixelsPerModule,
                                 pixelsPerModule, dark);
            }
        }
    }
    return image;
}

void paintCode(QImage& page, const QImage& code, QPoint topLeft, double degrees) {
    QPainter painter(&page);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin moves to the code's centre before the rotation, so the code turns in place;
    // drawing from minus half its size then puts its corner back at `topLeft` when `degrees` is 0.
    painter.translate(topLeft + QPoint(code.width() / 2, code.height() / 2));
    painter.rotate(degrees);
    painter.drawImage(-code.width() / 2, -code.height() / 2, code);
}

QImage lightPage(QSize size, QImage::Format format) {
    QImage page(size, format);
    page.fill(Qt::white);
    return page;
}

} // namespace tovrin::testing
