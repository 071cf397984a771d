/*
 * Paints a round glass button with a plus glyph. The hit test uses the same circle as the painted
 * surface, so the corners around it do not react to clicks.
 */
#include "panel/AddHeaderCircleButton.hpp"

#include "DesignSystem/ActionBarIconGlyph.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/GlassSubtleSurface.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QPainter>

namespace tovrin {

AddHeaderCircleButton::AddHeaderCircleButton(const QString& helpText, QWidget* parent)
    : PanelSpringControlButton(parent) {
    setObjectName("addButton");
    setFocusPolicy(Qt::NoFocus);
    setHelpText(helpText);
}

void AddHeaderCircleButton::setHelpText(const QString& helpText) {
    setToolTip(helpText);
    setAccessibleName(helpText);
}

// On a 30 px face, a point 2 px in from both edges of a corner lies about 18.4 from the centre,
// past the radius of 15.
bool AddHeaderCircleButton::hitButton(const QPoint& pos) const {
    return SurfaceShape::circle().path(faceRect()).contains(pos);
}

void AddHeaderCircleButton::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    if (!isEnabled()) {
        // The painter keeps this opacity, so it is set before both draws and dims surface and
        // glyph alike.
        painter.setOpacity(0.4);
    }
    GlassSubtleSurface::paint(painter, SurfaceShape::circle(), face, palette,
                              {.isHovered = isHovered()});
    const ActionBarIconGlyph glyph{"plus", 13, QFont::Medium, frameSize};
    glyph.paint(painter, face.center(), palette.primary);
}

} // namespace tovrin
