#pragma once

#include <QImage>
#include <QPainterPath>
#include <QSize>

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

} // namespace tovrin
