/*
 * Draws widgets into images off screen and measures the pixels. Positions given by inkBounds() are
 * device pixels, while pixelAt() takes logical points and scales them by the image's own ratio.
 */
#include "support/app/WidgetImage.hpp"

#include <QWidget>
#include <cmath>

namespace tovrin::testing {

QPalette schemePalette(bool dark) {
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(30, 30, 32) : QColor(236, 236, 238));
    palette.setColor(QPalette::Highlight, QColor(0, 122, 255));
    return palette;
}

QImage renderWidget(QWidget& widget, qreal devicePixelRatio) {
    widget.ensurePolished();
    if (widget.size().isEmpty()) {
        widget.adjustSize();
    }
    // Rounds up so that a fractional edge is not cut off: a width of 33 at ratio 1.5 is 49.5 and
    // gets 50 pixels.
    const QSize pixels(int(std::ceil(widget.width() * devicePixelRatio)),
                       int(std::ceil(widget.height() * devicePixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds uninitialised memory, so it is cleared before drawing.
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves undrawn areas transparent, which
    // inkBounds() relies on.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

std::optional<QRect> inkBounds(const QImage& image, int alphaThreshold) {
    // The bounds start inside out, so the first hit sets all four, and right stays -1 when there
    // is none.
    int left = image.width();
    int top = image.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) > alphaThreshold) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QColor pixelAt(const QImage& image, qreal x, qreal y) {
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(x * ratio), int(y * ratio));
}

bool sameRgb(const QColor& actual, const QColor& expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

} // namespace tovrin::testing
