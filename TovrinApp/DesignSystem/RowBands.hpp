#pragma once

#include <QRectF>
#include <functional>

class QPainter;

namespace tovrin {

// Antialiased drawing kept on the painting thread.
//
// Qt's raster engine hands every blend of more than 95 spans to the global
// thread pool in strips and waits for them all. An antialiased curve gives a
// span for nearly every pixel it crosses, so a ring twenty pixels wide or a
// row's rounded surface reaches that count, and each hand-off waits for a
// free core: on a busy machine, far longer than the drawing itself. Drawn
// through a clip one band of rows at a time, each blend stays below the
// count. A clip only chooses which pixels are drawn, never their coverage, so
// the pixels are those of a single drawing.
namespace RowBands {

// Paints through `draw`, which draws nothing outside `bounds` (in the
// painter's coordinates), band by band. `curvedReach` is how far from the
// top and from the bottom of `bounds` the shape's edges curve: there the
// bands are short; between, where its edges run straight down and give a few
// spans a row, they are taller. On a device other than a raster image, or
// through a rotation, `draw` paints once, directly.
//
// Each band makes the engine walk the whole of the shape's outline again, so
// a tall shape is costly this way. `drawStraight`, when given, paints the
// bands between the curves instead, each given as the rectangle of its rows
// (whole device rows, `bounds` wide): the shape's straight sides cut to the
// band, which cover those rows exactly as the shape does.
void paint(QPainter& painter, const QRectF& bounds, qreal curvedReach,
           const std::function<void(QPainter&)>& draw,
           const std::function<void(QPainter&, const QRectF&)>& drawStraight = {});

// Paints through `draw` an outline that keeps within `width` of the sides of
// `bounds` but in its corners, squares of `curvedReach`: a hairline round a
// large rounded rectangle. Qt's cosmetic stroker makes a span of every pixel
// it touches and cuts its lines at the edges of a rectangular clip, so
// neither one pass nor bands of rows draw it on the painting thread with the
// pixels of a single drawing. Here the outline is drawn in a few passes, each
// through a clip of many small squares spread round it: such a clip is a
// region, not a rectangle, so the stroker draws every line whole and the
// clip only chooses which of its pixels land, and no blend gets more of them
// than the engine keeps to itself. An outline too small for that, a painter
// that clips already, a repaint that leaves some pass a single rectangle or
// a device other than a raster image: `draw` paints once, directly.
void paintOutline(QPainter& painter, const QRectF& bounds, qreal curvedReach, qreal width,
                  const std::function<void(QPainter&)>& draw);

} // namespace RowBands

} // namespace tovrin
