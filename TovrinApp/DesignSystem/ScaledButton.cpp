/*
 * Turns hover and press changes into an animated scale and opacity, applied to the painter before
 * a subclass draws its face. target() derives the goal from hovered_ and shownDown_, animateTo()
 * moves current_ towards it, and each step asks for a repaint. hoverProgress_ runs on a second
 * animation, so hover colours keep their own timing.
 */
#include "DesignSystem/ScaledButton.hpp"

#include "DesignSystem/MotionAnimation.hpp"

#include <QEnterEvent>
#include <QPainter>
#include <cmath>

namespace tovrin {

ScaledButton::ScaledButton(const Response& response, int overflowMargin, QWidget* parent)
    : QAbstractButton(parent), response_(response), overflowMargin_(overflowMargin),
      animation_(new MotionAnimation(this)), hoverFade_(new MotionAnimation(this)) {
    setFocusPolicy(Qt::TabFocus);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        current_ = value.toPointF();
        update();
    });
    connect(hoverFade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        hoverProgress_ = value.toReal();
        update();
    });
    connect(this, &QAbstractButton::pressed, this, &ScaledButton::syncPressed);
    connect(this, &QAbstractButton::released, this, &ScaledButton::syncPressed);
}

void ScaledButton::setHovered(bool hovered) {
    if (hovered_ == hovered) {
        return;
    }
    // The flag changes first because target() reads it. The fade starts from the current progress,
    // so a quick leave turns back without a jump.
    hovered_ = hovered;
    animateTo(response_.hover);
    hoverFade_->animate(hoverProgress_, hovered ? 1.0 : 0.0, response_.hoverFade);
    hoverStateChanged();
    update();
    emit hoverChanged(hovered);
}

QPointF ScaledButton::target() const {
    // Press wins over hover, so a hover change while held keeps the same goal. x is scale and y is
    // opacity, which lets one animation carry both.
    if (shownDown_) {
        return {response_.pressedScale, response_.pressedOpacity};
    }
    return {hovered_ ? response_.hoveredScale : 1.0, 1.0};
}

qreal ScaledButton::targetScale() const {
    return target().x();
}
qreal ScaledButton::targetOpacity() const {
    return target().y();
}

void ScaledButton::finishTransitions() {
    // Brings shownDown_ up to date before target() is read; the animation this may start is
    // stopped next.
    syncPressed();
    animation_->stop();
    hoverFade_->stop();
    current_ = target();
    hoverProgress_ = hovered_ ? 1.0 : 0.0;
    update();
}

QRectF ScaledButton::faceRect() const {
    return QRectF(rect()).adjusted(overflowMargin_, overflowMargin_, -overflowMargin_,
                                   -overflowMargin_);
}

QSize ScaledButton::sizeHint() const {
    const QSizeF face = faceSize();
    // Rounded up so a fractional face still fits: 20.5 wide with a margin of 3 gives 21 + 6 = 27.
    return QSize(int(std::ceil(face.width())), int(std::ceil(face.height()))) +
           QSize(2 * overflowMargin_, 2 * overflowMargin_);
}

QSize ScaledButton::minimumSizeHint() const {
    return sizeHint();
}

void ScaledButton::animateTo(const Motion& motion) {
    const QPointF goal = target();
    // An earlier run may still be heading elsewhere and would move current_ away from the goal.
    if (goal == current_) {
        animation_->stop();
        return;
    }
    animation_->animate(current_, goal, motion);
}

void ScaledButton::syncPressed() {
    if (shownDown_ == isDown()) {
        return;
    }
    shownDown_ = isDown();
    animateTo(response_.press);
}

void ScaledButton::paintEvent(QPaintEvent*) {
    // setDown() from code repaints without a signal; catch up here.
    if (shownDown_ != isDown()) {
        syncPressed();
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF face = faceRect();
    const QPointF centre = face.center();
    // Scales about the face's centre: at 0.5 a 24-wide face loses 6 on each side.
    painter.translate(centre);
    painter.scale(current_.x(), current_.x());
    painter.translate(-centre);
    painter.setOpacity(current_.y());
    paintFace(painter, face);
}

void ScaledButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void ScaledButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

} // namespace tovrin
