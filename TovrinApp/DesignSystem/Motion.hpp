#pragma once

#include <QEasingCurve>

namespace tovrin {

// How a value travels to a new target: at once, along an ease-out curve over
// a fixed time, or as a damped spring released from rest. A spring is given
// as the desktop toolkits give it, by its response (the period of the
// undamped oscillation, in seconds) and its damping fraction (1 = critically
// damped); it runs until it has settled.
//
// When the desktop asks for reduced motion every motion is instant, so each
// animation shows its end state at once.
class Motion {
public:
    static Motion instant() { return {}; }
    static Motion easeOut(int durationMs);
    static Motion spring(qreal response, qreal dampingFraction);

    // The share of the way from start to target (0 at the start, 1 at the
    // end; a spring may overshoot) after `progress` of the duration.
    qreal valueForProgress(qreal progress) const;
    // 0 when the motion is instant (also while reduced motion is asked for).
    int durationMs() const;
    bool isSpring() const { return kind_ == Kind::spring; }

    // The closed form of a damped spring released from rest at 0 towards 1:
    // where it is `seconds` after release.
    static qreal springValue(qreal seconds, qreal response, qreal dampingFraction);
    // From when on the spring stays within a thousandth of the distance of
    // its target, which is where a spring's animation ends.
    static qreal springSettleSeconds(qreal response, qreal dampingFraction);

    // The desktop's reduced-motion switch, followed by the application.
    static bool isReduced();
    static void setReduced(bool reduced);

private:
    enum class Kind { instant, curve, spring };

    Kind kind_ = Kind::instant;
    int durationMs_ = 0;
    QEasingCurve curve_;
    qreal response_ = 0;
    qreal dampingFraction_ = 1;
};

} // namespace tovrin
