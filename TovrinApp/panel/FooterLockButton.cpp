/*
 * Draws a lock symbol on a round glass surface that reacts to hovering. Painting and hit testing
 * use the same circle inside the face, so the clickable shape is the one that is seen.
 */
#include "panel/FooterLockButton.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/GlassSubtleSurface.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QPainter>

namespace tovrin {

FooterLockButton::FooterLockButton(QWidget* parent) : PanelSpringControlButton(parent) {
    setObjectName("lockButton");
    setFocusPolicy(Qt::NoFocus);
}

void FooterLockButton::setHelpText(const QString& helpText) {
    setToolTip(helpText);
    setAccessibleName(helpText);
}

bool FooterLockButton::hitButton(const QPoint& pos) const {
    // The corners of the square face do not count: on a 24 pixel face, a point 1 pixel in from
    // both edges is about 15.6 from the centre, beyond the radius of 12.
    return SurfaceShape::circle().path(faceRect()).contains(pos);
}

void FooterLockButton::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    GlassSubtleSurface::paint(painter, SurfaceShape::circle(), face, palette,
                              {.isHovered = isHovered()});
    SymbolTable::paint(painter, face, u"lock.fill", 11,
                       isHovered() ? palette.primary : palette.secondary);
}

} // namespace tovrin
