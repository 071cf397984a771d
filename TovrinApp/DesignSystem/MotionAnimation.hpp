#pragma once

#include "DesignSystem/Motion.hpp"

#include <QVariantAnimation>

namespace tovrin {

// A value animation that follows a `Motion`: its easing or its spring is
// applied to the time, so a spring may carry the value past its target and
// back. An instant motion (every motion while reduced motion is asked for)
// reports the target through `valueChanged` at once and runs nothing.
class MotionAnimation : public QVariantAnimation {
    Q_OBJECT

public:
    explicit MotionAnimation(QObject* parent = nullptr);

    void animate(const QVariant& from, const QVariant& to, const Motion& motion);
    // Stops and reports the target of the last `animate`, when it was running.
    void finish();
    // Where the last `animate` goes.
    const QVariant& target() const { return target_; }

protected:
    QVariant interpolated(const QVariant& from, const QVariant& to, qreal progress) const override;

private:
    Motion motion_;
    QVariant target_;
};

} // namespace tovrin
