/*
 * Measures and paints a green checkmark with text after it. Painting takes its start from the same
 * width function callers can reserve space with, so both must keep counting the same parts.
 */
#include "panel/CopiedLabel.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QFontMetricsF>
#include <QPainter>

namespace tovrin::CopiedLabel {

namespace {

constexpr qreal iconSpacing = 4;

QFont font(qreal fontSize) {
    return DesignFont::system(fontSize, QFont::DemiBold);
}

} // namespace

qreal width(const QString& text, qreal fontSize) {
    return SymbolTable::glyphExtent(fontSize) + iconSpacing +
           QFontMetricsF(font(fontSize)).horizontalAdvance(text);
}

void paint(QPainter& painter, const QRectF& rect, const QString& text, qreal fontSize,
           const DesignPalette& palette) {
    const qreal total = width(text, fontSize);
    const qreal glyph = SymbolTable::glyphExtent(fontSize);
    // Worked back from the right edge: right 200 and total 60 start the glyph at 140. In a rect
    // narrower than the total, the label runs out past the left edge instead of being shortened.
    const qreal left = rect.right() - total;
    SymbolTable::paint(painter, QRectF(left, rect.center().y() - glyph / 2, glyph, glyph),
                       u"checkmark", fontSize, palette.green);
    painter.setFont(font(fontSize));
    painter.setPen(palette.green);
    painter.drawText(QRectF(left + glyph + iconSpacing, rect.top(), total, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace tovrin::CopiedLabel
