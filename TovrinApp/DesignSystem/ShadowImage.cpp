#include "DesignSystem/ShadowImage.hpp"

#include "DesignSystem/SurfaceShape.hpp"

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

namespace {

// The raster engine hands a blend of more than about 96 rows to its thread
// pool in strips and waits for them; pieces stay below that.
constexpr int bandRows = 60;
// How far along each edge a continuous corner of radius 1 reaches.
constexpr qreal cornerReach = 1.6;

// An image of `size` device pixels whose every column is column `x` of
// `image` (or, with `rows`, whose every row is its row `y`).
QImage repeated(const QImage& image, int at, QSize size, bool rows) {
    QImage tile(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(rows ? at : y));
        for (int x = 0; x < size.width(); ++x) {
            line[x] = rows ? from[x] : from[at];
        }
    }
    tile.setDevicePixelRatio(image.devicePixelRatio());
    return tile;
}

} // namespace

SlicedShadow::SlicedShadow(QMargins margins, qreal cornerRadius, qreal devicePixelRatio,
                           QPointF offset, qreal opacity, qreal blurRadius)
    : margins_(margins), cornerRadius_(cornerRadius), offset_(offset), opacity_(opacity),
      blurRadius_(blurRadius) {
    // The corner's curve, the blur's reach (three box passes of about a
    // standard deviation each, half the blur radius) and the offset.
    corner_ = int(std::ceil(cornerRadius * cornerReach + 2 * blurRadius +
                            std::max(std::abs(offset.x()), std::abs(offset.y())))) +
              2;
    const int side = 2 * corner_ + 1;
    const QRectF card(margins.left(), margins.top(), side, side);
    const QSize size(margins.left() + side + margins.right(),
                     margins.top() + side + margins.bottom());
    corners_ =
        ShadowImage::render(size, devicePixelRatio, continuousRoundedRect(card, cornerRadius),
                            offset, opacity, blurRadius);
    const int middleX = int(std::floor((margins.left() + corner_) * devicePixelRatio));
    const int middleY = int(std::floor((margins.top() + corner_) * devicePixelRatio));
    const int band = std::max(1, int(bandRows / devicePixelRatio));
    const int across = int(std::ceil(band * devicePixelRatio));
    horizontalEdge_ = repeated(corners_, middleX, QSize(across, corners_.height()), false);
    verticalEdge_ = repeated(corners_, middleY, QSize(corners_.width(), across), true);
}

// Draws `target` (logical) from `image` at `source` (logical), in bands of
// rows no taller than the raster engine paints on this thread.
void SlicedShadow::drawPiece(QPainter& painter, const QRectF& target, const QImage& image,
                             QPointF source) const {
    const qreal ratio = image.devicePixelRatio();
    const qreal band = std::max(1, int(bandRows / ratio));
    for (qreal top = 0; top < target.height(); top += band) {
        const qreal rows = std::min(band, target.height() - top);
        painter.drawImage(QRectF(target.left(), target.top() + top, target.width(), rows), image,
                          QRectF(source.x() * ratio, (source.y() + top) * ratio,
                                 target.width() * ratio, rows * ratio));
    }
}

void SlicedShadow::draw(QPainter& painter, QSize windowSize) const {
    if (isNull()) {
        return;
    }
    const int width = windowSize.width();
    const int height = windowSize.height();
    const int left = margins_.left() + corner_;
    const int top = margins_.top() + corner_;
    const int right = margins_.right() + corner_;
    const int bottom = margins_.bottom() + corner_;
    if (width < left + 1 + right || height < top + 1 + bottom) {
        if (whole_.isNull() || wholeSize_ != windowSize) {
            const QRectF card = QRectF(QPointF(0, 0), QSizeF(windowSize)).marginsRemoved(margins_);
            whole_ = ShadowImage::render(windowSize, devicePixelRatio(),
                                         continuousRoundedRect(card, cornerRadius_), offset_,
                                         opacity_, blurRadius_);
            wholeSize_ = windowSize;
        }
        drawPiece(painter, QRectF(0, 0, width, height), whole_, QPointF(0, 0));
        return;
    }
    const int farX = left + 1; // where the right corners start in corners_
    const int farY = top + 1;
    drawPiece(painter, QRectF(0, 0, left, top), corners_, QPointF(0, 0));
    drawPiece(painter, QRectF(width - right, 0, right, top), corners_, QPointF(farX, 0));
    drawPiece(painter, QRectF(0, height - bottom, left, bottom), corners_, QPointF(0, farY));
    drawPiece(painter, QRectF(width - right, height - bottom, right, bottom), corners_,
              QPointF(farX, farY));
    // The straight edges, tile by tile; inside them lies the card, where the
    // shadow is cut out.
    const qreal tileWidth = horizontalEdge_.width() / horizontalEdge_.devicePixelRatio();
    for (qreal x = left; x < width - right; x += tileWidth) {
        const qreal span = std::min(tileWidth, width - right - x);
        drawPiece(painter, QRectF(x, 0, span, top), horizontalEdge_, QPointF(0, 0));
        drawPiece(painter, QRectF(x, height - bottom, span, bottom), horizontalEdge_,
                  QPointF(0, farY));
    }
    const qreal tileHeight = verticalEdge_.height() / verticalEdge_.devicePixelRatio();
    for (qreal y = top; y < height - bottom; y += tileHeight) {
        const qreal span = std::min(tileHeight, height - bottom - y);
        drawPiece(painter, QRectF(0, y, left, span), verticalEdge_, QPointF(0, 0));
        drawPiece(painter, QRectF(width - right, y, right, span), verticalEdge_, QPointF(farX, 0));
    }
}

} // namespace tovrin
