#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <optional>

class QWidget;

namespace tovrin::testing {

// A palette of the dark or light scheme (by its window colour) with a blue
// accent.
QPalette schemePalette(bool dark);

// What a user would see of `widget`: rendered (with its children) into a
// transparent ARGB image at `devicePixelRatio`.
QImage renderWidget(QWidget& widget, qreal devicePixelRatio = 1);

// The bounds, in device pixels, of the pixels whose alpha exceeds
// `alphaThreshold`; none when there are none.
std::optional<QRect> inkBounds(const QImage& image, int alphaThreshold = 8);

// The pixel at logical point (x, y) of an image with a device pixel ratio.
QColor pixelAt(const QImage& image, qreal x, qreal y);

// True when `actual` has the hue of `expected`: each of red, green and blue
// within `tolerance` (0...255) once alpha is taken out.
bool sameRgb(const QColor& actual, const QColor& expected, int tolerance = 12);

} // namespace tovrin::testing
