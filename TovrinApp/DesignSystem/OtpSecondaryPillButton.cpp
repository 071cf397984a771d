#include "DesignSystem/OtpSecondaryPillButton.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/GlassSubtleSurface.hpp"
#include "DesignSystem/PillLabel.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QPainter>

namespace tovrin {

namespace {

constexpr qreal kFontSize = 11.5;

ScaledButton::Response secondaryResponse() {
    ScaledButton::Response response;
    response.pressedScale = OtpSecondaryPillButton::kPressedScale;
    response.pressedOpacity = OtpSecondaryPillButton::kPressedOpacity;
    response.press = Motion::easeOut(90);
    response.hoverFade = Motion::easeOut(100);
    return response;
}

} // namespace

OtpSecondaryPillButton::OtpSecondaryPillButton(const QString& text, QWidget* parent)
    : OtpSecondaryPillButton(text, Style{}, parent) {}

OtpSecondaryPillButton::OtpSecondaryPillButton(const QString& text, const Style& style,
                                               QWidget* parent)
    : ScaledButton(secondaryResponse(), 0, parent), m_style(style) {
    setText(text);
    setSizePolicy(style.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  QSizePolicy::Fixed);
}

void OtpSecondaryPillButton::setEmphasized(bool emphasized) {
    if (m_style.isEmphasized == emphasized) {
        return;
    }
    m_style.isEmphasized = emphasized;
    update();
}

void OtpSecondaryPillButton::setSymbol(const QString& symbolName) {
    if (m_symbol == symbolName) {
        return;
    }
    m_symbol = symbolName;
    updateGeometry();
    update();
}

QSizeF OtpSecondaryPillButton::faceSize() const {
    const PillLabel label{m_symbol, text(), DesignFont::system(kFontSize, QFont::DemiBold),
                          kFontSize};
    return {label.size().width() + 2 * m_style.horizontalPadding, m_style.height};
}

void OtpSecondaryPillButton::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    const SurfaceShape shape = SurfaceShape::roundedRect(m_style.cornerRadius);
    // The surface fades between its plain and hovered tints.
    const GlassSubtleSurface::Colors rest =
        GlassSubtleSurface::colors(palette, {false, m_style.isEmphasized, false});
    const GlassSubtleSurface::Colors hovered =
        GlassSubtleSurface::colors(palette, {true, m_style.isEmphasized, false});
    const qreal share = hoverProgress();
    shape.fill(painter, face, DesignPalette::mix(rest.fill, hovered.fill, share));
    shape.strokeInside(painter, face, DesignPalette::mix(rest.stroke, hovered.stroke, share),
                       rest.strokeWidth);
    const PillLabel label{m_symbol, text(), DesignFont::system(kFontSize, QFont::DemiBold),
                          kFontSize};
    painter.save();
    painter.setClipPath(shape.path(face), Qt::IntersectClip);
    label.paint(painter, face.adjusted(m_style.horizontalPadding, 0, -m_style.horizontalPadding, 0),
                m_style.isEmphasized ? palette.accent : palette.primary);
    painter.restore();
}

} // namespace tovrin
