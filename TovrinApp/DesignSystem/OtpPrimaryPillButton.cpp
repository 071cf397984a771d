/*
 * Paints an accent-filled pill as the face of a `ScaledButton`, which receives its press and hover
 * response at construction. `faceSize` measures a `PillLabel` and `paintFace` draws one, so both
 * must build it from the same symbol, text and font, or the label no longer fits its face.
 */
#include "DesignSystem/OtpPrimaryPillButton.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/PillLabel.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QPainter>

namespace tovrin {

namespace {

constexpr qreal fontSize = 12;

// A free function, because the base class needs the response before any member of the button
// exists.
ScaledButton::Response primaryResponse() {
    ScaledButton::Response response;
    response.pressedScale = OtpPrimaryPillButton::scaleWhenPressed;
    response.pressedOpacity = OtpPrimaryPillButton::opacityWhenPressed;
    response.press = Motion::easeOut(90);
    response.hoverFade = Motion::easeOut(100);
    return response;
}

} // namespace

OtpPrimaryPillButton::OtpPrimaryPillButton(const QString& text, QWidget* parent)
    : OtpPrimaryPillButton(text, Style{}, parent) {}

OtpPrimaryPillButton::OtpPrimaryPillButton(const QString& text, const Style& style, QWidget* parent)
    : ScaledButton(primaryResponse(), 0, parent), style_(style) {
    setText(text);
    setSizePolicy(style.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  QSizePolicy::Fixed);
}

void OtpPrimaryPillButton::setSymbol(const QString& symbolName) {
    if (symbol_ == symbolName) {
        return;
    }
    symbol_ = symbolName;
    // `faceSize` depends on the symbol, so layouts have to hear of the change as well as the
    // painting.
    updateGeometry();
    update();
}

QSizeF OtpPrimaryPillButton::faceSize() const {
    const PillLabel label{symbol_, text(), DesignFont::system(fontSize, QFont::DemiBold), fontSize};
    // In the default style a label 40 wide gives a face 40 + 2 * 14 = 68 wide and 32 high.
    return {label.size().width() + 2 * style_.horizontalPadding, style_.height};
}

void OtpPrimaryPillButton::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    const SurfaceShape shape = SurfaceShape::roundedRect(style_.cornerRadius);
    // A hover progress of 0.5 gives 1 - 0.08 * 0.5 = 0.96, and full hover 0.92.
    const qreal fillOpacity = 1.0 - 0.08 * hoverProgress();
    shape.fill(painter, face, DesignPalette::withOpacity(palette.accent, fillOpacity));
    shape.strokeInside(painter, face, DesignPalette::white(0.18), 0.5);
    const PillLabel label{symbol_, text(), DesignFont::system(fontSize, QFont::DemiBold), fontSize};
    painter.save();
    // Cuts a label too wide for the face at the rounded edge, while keeping a clip the painter
    // already has.
    painter.setClipPath(shape.path(face), Qt::IntersectClip);
    label.paint(painter, face.adjusted(style_.horizontalPadding, 0, -style_.horizontalPadding, 0),
                Qt::white);
    painter.restore();
}

} // namespace tovrin
