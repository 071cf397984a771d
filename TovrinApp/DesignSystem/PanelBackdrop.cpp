#include "DesignSystem/PanelBackdrop.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QPaintEngine>
#include <QPainter>

namespace tovrin {

namespace {

constexpr qreal hairlineWidth = 0.75;
constexpr QPointF shadowOffset{0, 4};

struct ShadowStyle {
    qreal opacity;
    qreal radius;
};

ShadowStyle shadowStyle(bool isDark) {
    return isDark ? ShadowStyle{0.38, 14} : ShadowStyle{0.16, 11};
}

// No compositor here blurs what lies behind a window, so the card is nearly
// opaque: a hint of the desktop shows through, never enough to muddle text.
QColor cardFill(bool isDark) {
    return isDark ? QColor(32, 33, 36, 246) : QColor(246, 246, 248, 246);
}

QColor hairline(bool isDark) {
    return isDark ? DesignPalette::white(0.16) : DesignPalette::black(0.09);
}

} // namespace

PanelBackdrop::PanelBackdrop(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(24, 24, 24, 24);
}

void PanelBackdrop::setCornerRadius(qreal radius) {
    if (cornerRadius_ == radius) {
        return;
    }
    cornerRadius_ = radius;
    update();
}

void PanelBackdrop::setCardMargins(const QMargins& margins) {
    if (contentsMargins() == margins) {
        return;
    }
    setContentsMargins(margins);
    update();
}

QRectF PanelBackdrop::cardRect() const {
    return QRectF(contentsRect());
}

// The shadow's corner radius is capped at half the card's shorter side, as a
// larger radius has no shape to follow.
const SlicedShadow& PanelBackdrop::shadow(qreal devicePixelRatio, bool isDark) {
    const QRectF card = cardRect();
    const qreal radius = std::min(cornerRadius_, std::min(card.width(), card.height()) / 2);
    if (shadow_.isNull() || shadowMargins_ != cardMargins() || shadowRadius_ != radius ||
        shadowDark_ != isDark || shadow_.devicePixelRatio() != devicePixelRatio) {
        const ShadowStyle style = shadowStyle(isDark);
        shadow_ = SlicedShadow(cardMargins(), radius, devicePixelRatio, shadowOffset, style.opacity,
                               style.radius);
        shadowMargins_ = cardMargins();
        shadowRadius_ = radius;
        shadowDark_ = isDark;
        ++shadowBuildCount_;
    }
    return shadow_;
}

void PanelBackdrop::paintEvent(QPaintEvent*) {
    const QRectF card = cardRect();
    if (card.isEmpty()) {
        return;
    }
    const bool isDark = DesignPalette::isDarkPalette(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // While rendered into an image the painter's device is still the widget;
    // the engine paints on the image, whose pixel ratio the shadow must match.
    const QPaintDevice* target = painter.paintEngine()->paintDevice();
    if (!cardMargins().isNull()) {
        shadow(target->devicePixelRatioF(), isDark).draw(painter, size());
    }
    const SurfaceShape shape = SurfaceShape::roundedRect(cornerRadius_);
    shape.fill(painter, card, cardFill(isDark));
    shape.strokeInside(painter, card, hairline(isDark), hairlineWidth);
}

} // namespace tovrin
