/*
 * Paints a pill in the tints of `GlassSubtleSurface`, blending the resting and the hovered colours
 * by the `hoverProgress` of `ScaledButton`. The setters ignore a value that is already set and
 * otherwise ask for a repaint. `faceSize` and `paintFace` each build their own `PillLabel` from
 * the same symbol, text and font, so a change to one has to be made in the other.
 */
#include "DesignSystem/OtpSecondaryPillButton.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/GlassSubtleSurface.hpp"
#include "DesignSystem/PillLabel.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QPainter>

namespace tovrin {

namespace {

constexpr qreal fontSize = 11.5;

ScaledButton::Response secondaryResponse() {
    ScaledButton::Response response;
    response.pressedScale = OtpSecondaryPillButton::scaleWhenPressed;
    response.pressedOpacity = OtpSecondaryPillButton::opacityWhenPressed;
    response.press = Motion::easeOut(90);
    response.hoverFade = Motion::easeOut(100);
    return response;
}

} // namespace

OtpSecondaryPillButton::OtpSecondaryPillButton(const QString& text, QWidget* parent)
    : OtpSecondaryPillButton(text, Style{}, parent) {}

OtpSecondaryPillButton::OtpSecondaryPillButton(const QString& text, const Style& style,
                                               QWidget* parent)
    : ScaledButton(secondaryResponse(), 0, parent), style_(style) {
    setText(text);
    setSizePolicy(style.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  QSizePolicy::Fixed);
}

// Emphasis changes colours but not the label's size, so a repaint is enough and the layout is left
// alone, unlike in `setSymbol`.
void OtpSecondaryPillButton::setEmphasized(bool emphasized) {
    if (style_.isEmphasized == emphasized) {
        return;
    }
    style_.isEmphasized = emphasized;
    update();
}

void OtpSecondaryPillButton::setSymbol(const QString& symbolName) {
    if (symbol_ == symbolName) {
        return;
    }
    symbol_ = symbolName;
    updateGeometry();
    update();
}

QSizeF OtpSecondaryPillButton::faceSize() const {
    const PillLabel label{symbol_, text(), DesignFont::system(fontSize, QFont::DemiBold), fontSize};
    // In the default style a label 40 wide gives a face 40 + 2 * 12 = 64 wide and 30 high.
    return {label.size().width() + 2 * style_.horizontalPadding, style_.height};
}

void OtpSecondaryPillButton::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    const SurfaceShape shape = SurfaceShape::roundedRect(style_.cornerRadius);
    // The surface fades between its plain and hovered tints.
    const GlassSubtleSurface::Colors rest =
        GlassSubtleSurface::colors(palette, {false, style_.isEmphasized, false});
    // Differs from the resting set in the first flag alone; both take the current emphasis, so the
    // blend carries nothing but the hover change.
    const GlassSubtleSurface::Colors hovered =
        GlassSubtleSurface::colors(palette, {true, style_.isEmphasized, false});
    const qreal share = hoverProgress();
    shape.fill(painter, face, DesignPalette::mix(rest.fill, hovered.fill, share));
    // The stroke's colour is blended but its width is the resting one, so the outline keeps its
    // thickness through the fade.
    shape.strokeInside(painter, face, DesignPalette::mix(rest.stroke, hovered.stroke, share),
                       rest.strokeWidth);
    const PillLabel label{symbol_, text(), DesignFont::system(fontSize, QFont::DemiBold), fontSize};
    painter.save();
    // Intersecting keeps a clip already on the painter; a label too wide for the face ends at the
    // rounded edge.
    painter.setClipPath(shape.path(face), Qt::IntersectClip);
    label.paint(painter, face.adjusted(style_.horizontalPadding, 0, -style_.horizontalPadding, 0),
                style_.isEmphasized ? palette.accent : palette.primary);
    painter.restore();
}

} // namespace tovrin
