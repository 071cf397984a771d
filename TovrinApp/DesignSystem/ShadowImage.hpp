#pragma once

#include <QImage>
#include <QMargins>
#include <QPainterPath>
#include <QSize>

class QPainter;

namespace tovrin {

// Drop shadows rendered once into an image.
namespace ShadowImage {

// An image of `logicalSize` at `devicePixelRatio` (and tagged with it) that
// holds `shape`, moved by `offset`, filled black at `opacity` and blurred by
// `blurRadius` logical pixels, with `shape` itself (unmoved) cut out, so the
// shadow shows only outside it.
QImage render(const QSize& logicalSize, qreal devicePixelRatio, const QPainterPath& shape,
              QPointF offset, qreal opacity, qreal blurRadius);

// Approximates a Gaussian blur of standard deviation `sigma` (device pixels)
// on an ARGB32 premultiplied image with three box passes.
void blur(QImage& image, qreal sigma);

} // namespace ShadowImage

// The shadow of a card with continuous rounded corners inside a margin,
// blurred once for a small card and drawn for a card of any size from its
// corners and from edge tiles that repeat the straight edges' constant
// profile. Nothing it draws is larger than a band of rows the raster engine
// paints on the calling thread, and the size of the card may change without
// another blur.
class SlicedShadow {
public:
    SlicedShadow() = default;
    SlicedShadow(QMargins margins, qreal cornerRadius, qreal devicePixelRatio, QPointF offset,
                 qreal opacity, qreal blurRadius);

    bool isNull() const { return corners_.isNull(); }
    qreal devicePixelRatio() const { return corners_.devicePixelRatio(); }

    // Draws the shadow of the card that `windowSize` holds inside the
    // margins, with the card cut out. A card too small to be sliced is drawn
    // whole, blurred for its size.
    void draw(QPainter& painter, QSize windowSize) const;

private:
    void drawPiece(QPainter& painter, const QRectF& target, const QImage& image,
                   QPointF source) const;

    QMargins margins_;
    qreal cornerRadius_ = 0;
    QPointF offset_;
    qreal opacity_ = 0;
    qreal blurRadius_ = 0;
    // How far from the card's edge the corners reach: past it, along each
    // edge, the shadow is the same in every row (or column).
    int corner_ = 0;
    // The shadow of a card of 2 * corner_ + 1, margins around it.
    QImage corners_;
    // The middle column of corners_ repeated, and its middle row repeated.
    QImage horizontalEdge_;
    QImage verticalEdge_;
    // A card too small to slice, blurred whole for its last size.
    mutable QImage whole_;
    mutable QSize wholeSize_;
};

} // namespace tovrin
