/*
 * Measures and paints a symbol and a line of text as one centred group; `paint` centres by the
 * width from `size`, so both must count extent and spacing alike. A name without a ligature in
 * `SymbolTable` takes no space.
 */
#include "DesignSystem/PillLabel.hpp"

#include "DesignSystem/SymbolTable.hpp"

#include <QFontMetricsF>
#include <QPainter>

namespace tovrin {

namespace {

bool hasSymbol(const QString& symbol) {
    return !SymbolTable::ligature(symbol).isEmpty();
}

} // namespace

QSizeF PillLabel::size() const {
    const QFontMetricsF metrics(font);
    qreal width = metrics.horizontalAdvance(text);
    qreal height = metrics.height();
    if (hasSymbol(symbol)) {
        const qreal extent = SymbolTable::glyphExtent(symbolSize);
        // An extent of 14 and a text of 40 make 14 + 5 + 40 = 59; a symbol alone stays 14.
        width += extent + (text.isEmpty() ? 0 : symbolSpacing);
        height = std::max(height, extent);
    }
    return {width, height};
}

void PillLabel::paint(QPainter& painter, const QRectF& rect, const QColor& color) const {
    const QSizeF content = size();
    // Content wider than the rectangle starts left of it, so callers clip.
    qreal x = rect.center().x() - content.width() / 2;
    if (hasSymbol(symbol)) {
        const qreal extent = SymbolTable::glyphExtent(symbolSize);
        SymbolTable::paint(painter, QRectF(x, rect.center().y() - extent / 2, extent, extent),
                           symbol, symbolSize, color);
        x += extent + symbolSpacing;
    }
    if (!text.isEmpty()) {
        painter.save();
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRectF(x, rect.top(), rect.right() - x, rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter.restore();
    }
}

} // namespace tovrin
