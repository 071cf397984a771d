#include "DesignSystem/MotionAnimation.hpp"

#include <QSignalBlocker>

namespace tovrin {

MotionAnimation::MotionAnimation(QObject* parent) : QVariantAnimation(parent) {
    setEasingCurve(QEasingCurve::Linear);
}

void MotionAnimation::animate(const QVariant& from, const QVariant& to, const Motion& motion) {
    stop();
    motion_ = motion;
    target_ = to;
    const int duration = motion.durationMs();
    if (duration <= 0 || from == to) {
        emit valueChanged(to);
        return;
    }
    {
        // A stopped animation reports the value at its current time when its
        // end points change: after an earlier run, that would be the new
        // target before the motion even started.
        const QSignalBlocker quiet(this);
        setStartValue(from);
        setEndValue(to);
        setDuration(duration);
    }
    start();
    // Qt reports a value only when it differs from the last one it computed,
    // which the silenced set-up may already have been.
    emit valueChanged(currentValue());
}

void MotionAnimation::finish() {
    if (state() == QAbstractAnimation::Stopped) {
        return;
    }
    stop();
    emit valueChanged(target_);
}

QVariant MotionAnimation::interpolated(const QVariant& from, const QVariant& to,
                                       qreal progress) const {
    return QVariantAnimation::interpolated(from, to, motion_.valueForProgress(progress));
}

} // namespace tovrin
