/*
 * Renders a symbol from the symbol table into a two-resolution icon.
 */
#include "panel/MenuSymbolIcon.hpp"

#include "DesignSystem/SymbolTable.hpp"

#include <QPainter>
#include <QPixmap>

namespace tovrin {

namespace {

constexpr int iconSize = 16;
constexpr qreal glyphSize = 13;

} // namespace

QIcon menuSymbolIcon(QStringView symbol, const QColor& color) {
    if (SymbolTable::ligature(symbol).isEmpty()) {
        return {};
    }
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(iconSize, iconSize) * ratio);
        // Once the ratio is set, painting uses logical units, so the 32 pixel pixmap is still
        // drawn as 16 by 16.
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolTable::paint(painter, QRectF(0, 0, iconSize, iconSize), symbol, glyphSize, color);
        // The painter must let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace tovrin
