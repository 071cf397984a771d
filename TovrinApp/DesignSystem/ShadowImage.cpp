#include "DesignSystem/ShadowImage.hpp"

#include <QPainter>
#include <cmath>
#include <vector>

namespace tovrin {

namespace {

// One box pass of width 2 * radius + 1 along rows (or columns) of the alpha
// channel; the image is black, so alpha is all there is.
void boxPass(QImage& image, int radius, bool horizontal) {
    if (radius < 1) {
        return;
    }
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const int window = 2 * radius + 1;
    std::vector<int> source(static_cast<size_t>(length));
    for (int line = 0; line < lines; ++line) {
        const auto pixel = [&](int i) -> QRgb& {
            const int x = horizontal ? i : line;
            const int y = horizontal ? line : i;
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        for (int i = 0; i < length; ++i) {
            source[size_t(i)] = qAlpha(pixel(i));
        }
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) {
            if (i >= 0 && i < length) {
                sum += source[size_t(i)];
            }
        }
        for (int i = 0; i < length; ++i) {
            pixel(i) = qRgba(0, 0, 0, (sum + window / 2) / window);
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            if (leaving >= 0) {
                sum -= source[size_t(leaving)];
            }
            if (entering < length) {
                sum += source[size_t(entering)];
            }
        }
    }
}

} // namespace

namespace ShadowImage {

void blur(QImage& image, qreal sigma) {
    if (sigma <= 0) {
        return;
    }
    // Three box passes of this width come close to a Gaussian of `sigma`.
    const int radius = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, radius, true);
        boxPass(image, radius, false);
    }
}

QImage render(const QSize& logicalSize, qreal devicePixelRatio, const QPainterPath& shape,
              QPointF offset, qreal opacity, qreal blurRadius) {
    const QSize pixels(int(std::ceil(logicalSize.width() * devicePixelRatio)),
                       int(std::ceil(logicalSize.height() * devicePixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.fillPath(shape.translated(offset), QColor(0, 0, 0, qRound(255 * opacity)));
    }
    // A blur radius, as desktop toolkits use the word, spans about two
    // standard deviations.
    blur(image, blurRadius / 2 * devicePixelRatio);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillPath(shape, Qt::black);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

} // namespace ShadowImage

} // namespace tovrin
