/*
 * Paints one named symbol centred on a point, with the painter moved and turned so that the symbol
 * can be drawn around the origin.
 */
#include "DesignSystem/ActionBarIconGlyph.hpp"

#include "DesignSystem/SymbolTable.hpp"

#include <QPainter>

namespace tovrin {

QPointF ActionBarIconGlyph::opticalOffset(QStringView symbolName) {
    if (symbolName == u"arrow.clockwise") {
        return {0, -0.75};
    }
    if (symbolName == u"clipboard") {
        return {0, -0.3};
    }
    if (symbolName == u"chevron.left") {
        return {-0.35, 0};
    }
    return {};
}

void ActionBarIconGlyph::paint(QPainter& painter, QPointF centre, const QColor& color,
                               qreal angleDegrees) const {
    painter.save();
    // The move comes before the turn, so the glyph turns about its own centre, and its optical
    // offset turns with it.
    painter.translate(centre);
    if (angleDegrees != 0) {
        painter.rotate(angleDegrees);
    }
    const QRectF frame(-frameSize / 2, -frameSize / 2, frameSize, frameSize);
    SymbolTable::paint(painter, frame, symbolName, pointSize, color, opticalOffset(symbolName));
    painter.restore();
}

} // namespace tovrin
