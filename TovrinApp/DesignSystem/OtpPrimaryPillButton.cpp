#include "DesignSystem/OtpPrimaryPillButton.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/PillLabel.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QPainter>

namespace tovrin {

namespace {

constexpr qreal kFontSize = 12;

ScaledButton::Response primaryResponse() {
    ScaledButton::Response response;
    response.pressedScale = OtpPrimaryPillButton::kPressedScale;
    response.pressedOpacity = OtpPrimaryPillButton::kPressedOpacity;
    response.press = Motion::easeOut(90);
    response.hoverFade = Motion::easeOut(100);
    return response;
}

} // namespace

OtpPrimaryPillButton::OtpPrimaryPillButton(const QString& text, QWidget* parent)
    : OtpPrimaryPillButton(text, Style{}, parent) {}

OtpPrimaryPillButton::OtpPrimaryPillButton(const QString& text, const Style& style, QWidget* parent)
    : ScaledButton(primaryResponse(), 0, parent), m_style(style) {
    setText(text);
    setSizePolicy(style.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  QSizePolicy::Fixed);
}

void OtpPrimaryPillButton::setSymbol(const QString& symbolName) {
    if (m_symbol == symbolName) {
        return;
    }
    m_symbol = symbolName;
    updateGeometry();
    update();
}

QSizeF OtpPrimaryPillButton::faceSize() const {
    const PillLabel label{m_symbol, text(), DesignFont::system(kFontSize, QFont::DemiBold),
                          kFontSize};
    return {label.size().width() + 2 * m_style.horizontalPadding, m_style.height};
}

void OtpPrimaryPillButton::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    const SurfaceShape shape = SurfaceShape::roundedRect(m_style.cornerRadius);
    const qreal fillOpacity = 1.0 - 0.08 * hoverProgress();
    shape.fill(painter, face, DesignPalette::withOpacity(palette.accent, fillOpacity));
    shape.strokeInside(painter, face, DesignPalette::white(0.18), 0.5);
    const PillLabel label{m_symbol, text(), DesignFont::system(kFontSize, QFont::DemiBold),
                          kFontSize};
    painter.save();
    painter.setClipPath(shape.path(face), Qt::IntersectClip);
    label.paint(painter, face.adjusted(m_style.horizontalPadding, 0, -m_style.horizontalPadding, 0),
                Qt::white);
    painter.restore();
}

} // namespace tovrin
