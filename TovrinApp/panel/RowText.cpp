/*
 * Supplies the fonts, line heights and drawing helpers for a two-line text column. Fonts and line
 * heights are computed on first use and then kept for the life of the process. The drawing helpers
 * return the width they used, so a caller can place what follows.
 */
#include "panel/RowText.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QFontMetricsF>
#include <QPainter>

namespace tovrin::RowText {

QFont titleFont() {
    static const QFont font = DesignFont::system(titleSize, QFont::DemiBold);
    return font;
}

QFont subtitleFont() {
    static const QFont font = DesignFont::system(subtitleSize);
    return font;
}

qreal titleHeight() {
    static const qreal height = QFontMetricsF(titleFont()).height();
    return height;
}

qreal subtitleHeight() {
    static const qreal height = QFontMetricsF(subtitleFont()).height();
    return height;
}

qreal columnHeight() {
    return titleHeight() + lineSpacing + subtitleHeight();
}

qreal drawElided(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                 const QColor& color) {
    // Returns before touching the painter, so its font and pen stay as they were.
    if (rect.width() <= 0) {
        return 0;
    }
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    // Measures the elided text, so a short title returns less than the rect's width.
    return metrics.horizontalAdvance(shown);
}

qreal drawStar(QPainter& painter, const QRectF& rect, const QColor& orange) {
    const qreal extent = SymbolTable::glyphExtent(starSize);
    SymbolTable::paint(painter, QRectF(rect.left(), rect.center().y() - extent / 2, extent, extent),
                       u"star.fill", starSize, orange);
    return extent;
}

} // namespace tovrin::RowText
