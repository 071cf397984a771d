/*
 * Replaces the base button's painting with a filled ellipse and a glyph over it, coloured from the
 * hover and press state it inherits.
 */
#include "shell/PermissionDragHelper/HoverCircleCloseButton.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QPainter>

namespace tovrin {

HoverCircleCloseButton::HoverCircleCloseButton(QWidget* parent)
    : HoverPillActionButton(QStringLiteral("Close"), parent) {}

void HoverCircleCloseButton::paintEvent(QPaintEvent*) {
    const DesignPalette palette = DesignPalette::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColour(palette, isHovered_, isPressed_));
    // The ellipse fills the whole widget, so it is a circle only while the button is square.
    painter.drawEllipse(QRectF(rect()));
    SymbolTable::paint(painter, rect(), u"xmark", 9.5,
                       isHovered_ ? palette.primary : palette.secondary);
}

} // namespace tovrin
