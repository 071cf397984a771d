#pragma once

#include <QImage>
#include <QRectF>
#include <functional>

class QPainter;

namespace tovrin {

// Antialiased surfaces drawn once into a small image and blitted after that.
//
// Qt's raster engine hands every fill of more than about a hundred spans (an
// antialiased shape some thirty rows tall) to the global thread pool in
// strips and waits for them all; a panel of rows, each with its rounded
// surface and hairline, costs hundreds of such hand-offs per frame, and each
// waits for a free core. A blit of an image at a whole pixel is done on the
// calling thread. The image is drawn with the same subpixel offset as the
// shape has on the device, so a fill has the pixels a direct fill gives; a
// hairline may differ by one level of 255 where the stroker covers a pixel
// twice (it then blends twice into the image, not into what lies below).
namespace SurfaceImageCache {

// What makes two drawings the same, apart from where they stand.
struct Key {
    int operation = 0; // a surface's fill 0, its hairline 1; a ring's track 2, its arc 3
    int kind = 0;
    qreal radius = 0;
    qreal width = 0;
    quint64 color = 0;
    QSizeF size;

    bool operator==(const Key&) const = default;
};

// Draws through `draw` (which paints in the painter's own coordinates the
// shape whose logical bounds, antialiasing included, are `bounds`, with
// `place` the point its look depends on) through the cache where the painter
// allows it: a raster device, no transform but a translation, full opacity,
// source-over. Elsewhere `draw` paints directly.
void paint(QPainter& painter, const Key& key, QPointF place, const QRectF& bounds,
           const std::function<void(QPainter&)>& draw);

// Drops the calling thread's images: a window that is put away keeps none.
void clear();

} // namespace SurfaceImageCache

} // namespace tovrin
