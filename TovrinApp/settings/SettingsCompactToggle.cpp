/*
 * Draws a switch whose logical state and knob position are kept apart: `isOn_` changes at once and
 * picks the track colour, while `knobOffset_` follows the animation. A click alone changes
 * neither; both move only through `setOn`.
 */
#include "settings/SettingsCompactToggle.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/MotionAnimation.hpp"

#include <QPainter>

namespace tovrin {

namespace {

// The track's centre is at 17, so an "on" knob of radius 7.5 is centred at 24.5 and ends at 32, 2
// short of the edge.
constexpr qreal travel = 7.5;

} // namespace

SettingsCompactToggle::SettingsCompactToggle(bool isOn, QWidget* parent)
    : QAbstractButton(parent), isOn_(isOn), knobOffset_(isOn ? travel : -travel),
      slide_(new MotionAnimation(this)) {
    setFixedSize(34, 19);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleDescription(QStringLiteral("switch"));
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        knobOffset_ = value.toReal();
        update();
    });
}

void SettingsCompactToggle::setOn(bool on) {
    // An unchanged value returns early, so repeating it does not restart a slide in progress.
    if (on == isOn_) {
        return;
    }
    isOn_ = on;
    // Starting from the current offset lets a switch reversed in mid-slide turn back without a
    // jump.
    slide_->animate(knobOffset_, on ? travel : -travel, Motion::spring(0.22, 0.84));
    update();
}

void SettingsCompactToggle::finishTransitions() {
    // The animation is stopped before the offset is set, or its next step would overwrite the
    // resting position.
    slide_->stop();
    knobOffset_ = isOn_ ? travel : -travel;
    update();
}

void SettingsCompactToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    const QRectF track(0, 0, 34, 19);
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        isOn_ ? palette.accent
              : DesignPalette::withOpacity(palette.primary, palette.byScheme(0.22, 0.15)));
    painter.drawRoundedRect(track, 9.5, 9.5);
    const QPointF centre = track.center() + QPointF(knobOffset_, 0);
    painter.setBrush(DesignPalette::black(0.18));
    painter.drawEllipse(centre + QPointF(0, 0.8), 8.2, 8.2);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, 7.5, 7.5);
}

} // namespace tovrin
