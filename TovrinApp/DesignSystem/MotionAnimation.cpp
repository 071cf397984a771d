#include "DesignSystem/MotionAnimation.hpp"

namespace tovrin {

MotionAnimation::MotionAnimation(QObject* parent) : QVariantAnimation(parent) {
    setEasingCurve(QEasingCurve::Linear);
}

void MotionAnimation::animate(const QVariant& from, const QVariant& to, const Motion& motion) {
    stop();
    motion_ = motion;
    setStartValue(from);
    setEndValue(to);
    const int duration = motion.durationMs();
    if (duration <= 0 || from == to) {
        emit valueChanged(to);
        return;
    }
    setDuration(duration);
    start();
}

void MotionAnimation::finish() {
    if (state() == QAbstractAnimation::Stopped) {
        return;
    }
    stop();
    emit valueChanged(endValue());
}

QVariant MotionAnimation::interpolated(const QVariant& from, const QVariant& to,
                                       qreal progress) const {
    return QVariantAnimation::interpolated(from, to, motion_.valueForProgress(progress));
}

} // namespace tovrin
