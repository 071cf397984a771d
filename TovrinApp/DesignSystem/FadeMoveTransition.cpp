/*
 * Turns one progress value into a widget's offset and opacity. Both enter and leave animate from
 * the current progress, so either can reverse the other midway, and each step goes through apply,
 * which also hides the widget once a leave reaches 0.
 */
#include "DesignSystem/FadeMoveTransition.hpp"

#include "DesignSystem/MotionAnimation.hpp"
#include "DesignSystem/MotionEffect.hpp"

#include <QWidget>
#include <algorithm>

namespace tovrin {

FadeMoveTransition::FadeMoveTransition(QWidget* widget, QPointF offset)
    : QObject(widget), widget_(widget), offset_(offset), animation_(new MotionAnimation(this)),
      effect_(new MotionEffect(widget)) {
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { apply(value.toReal()); });
}

void FadeMoveTransition::setOffset(QPointF offset) {
    offset_ = offset;
    apply(progress_);
}

void FadeMoveTransition::enter(const Motion& motion) {
    leaving_ = false;
    if (!widget_->isVisibleTo(widget_->parentWidget())) {
        // A hidden widget may still hold progress 1, so it is set to clear before show.
        apply(0);
    }
    widget_->show();
    animation_->animate(progress_, 1.0, motion);
}

void FadeMoveTransition::leave(const Motion& motion) {
    if (!widget_->isVisibleTo(widget_->parentWidget())) {
        return;
    }
    leaving_ = true;
    animation_->animate(progress_, 0.0, motion);
}

void FadeMoveTransition::finish() {
    animation_->finish();
}

void FadeMoveTransition::apply(qreal progress) {
    progress_ = progress;
    const qreal out = 1 - progress;
    effect_->set(QTransform::fromTranslate(offset_.x() * out, offset_.y() * out),
                 std::clamp<qreal>(progress, 0, 1));
    if (leaving_ && progress <= 0) {
        // Cleared before the signal, so a slot that calls enter again is not undone afterwards.
        leaving_ = false;
        widget_->hide();
        emit gone();
    }
}

} // namespace tovrin
