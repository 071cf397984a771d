#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QColor;
class QPainter;

namespace tovrin {

// The text column the rows share: a title line (with an optional pin star
// before the title and fixed-width extras after it) over a subtitle, both on
// one line and cut with an ellipsis at the tail.
namespace RowText {

inline constexpr qreal titleSize = 12.5;
inline constexpr qreal subtitleSize = 11;
inline constexpr qreal lineSpacing = 1.5;
inline constexpr qreal starSize = 9;

QFont titleFont();
QFont subtitleFont();
// The heights of the two lines and the column.
qreal titleHeight();
qreal subtitleHeight();
qreal columnHeight();

// Draws `text` in `rect`, elided at the tail; returns the width used.
qreal drawElided(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                 const QColor& color);
// Draws the orange pin star at the left of `rect`; returns its width.
qreal drawStar(QPainter& painter, const QRectF& rect, const QColor& orange);

} // namespace RowText

} // namespace tovrin
