#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace tovrin {

struct DesignPalette;

// The green "checkmark + text" confirmation the rows show for a moment after
// a copy; never truncated.
namespace CopiedLabel {

inline constexpr qreal trailingSize = 11.5; // TOTP and mail rows
inline constexpr qreal secretSize = 11;     // credential rows

qreal width(const QString& text, qreal fontSize);
// Right-aligned in `rect`, vertically centred.
void paint(QPainter& painter, const QRectF& rect, const QString& text, qreal fontSize,
           const DesignPalette& palette);

} // namespace CopiedLabel

} // namespace tovrin
