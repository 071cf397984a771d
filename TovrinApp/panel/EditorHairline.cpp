/*
 * Draws a thin translucent rule along the top edge of a widget one pixel high, looking its colour
 * up at each paint so that it follows the scheme.
 */
#include "panel/EditorHairline.hpp"

#include "DesignSystem/DesignPalette.hpp"

#include <QPainter>

namespace tovrin {

EditorHairline::EditorHairline(QWidget* parent) : QWidget(parent) {
    setObjectName("hairline");
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void EditorHairline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const DesignPalette palette = DesignPalette::of(*this);
    painter.fillRect(QRectF(0, 0, width(), 0.5),
                     DesignPalette::withOpacity(palette.primary, palette.byScheme(0.12, 0.07)));
}

} // namespace tovrin
