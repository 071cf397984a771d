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

} // namespace RowBands

} // namespace tovrin
