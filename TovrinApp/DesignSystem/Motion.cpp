#include "DesignSystem/Motion.hpp"

#include <QPointF>
#include <QtMath>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace tovrin {

namespace {

std::atomic<bool> reducedMotion{false};

} // namespace

Motion Motion::easeOut(int durationMs) {
    Motion motion;
    motion.kind_ = durationMs > 0 ? Kind::curve : Kind::instant;
    motion.durationMs_ = std::max(durationMs, 0);
    // The ease-out timing function of CSS Transitions, cubic-bezier(0, 0, 0.58, 1).
    motion.curve_ = QEasingCurve(QEasingCurve::BezierSpline);
    motion.curve_.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return motion;
}

Motion Motion::spring(qreal response, qreal dampingFraction) {
    Motion motion;
    if (response <= 0 || dampingFraction <= 0) {
        return motion;
    }
    motion.kind_ = Kind::spring;
    motion.response_ = response;
    motion.dampingFraction_ = dampingFraction;
    motion.durationMs_ = qRound(springSettleSeconds(response, dampingFraction) * 1000);
    return motion;
}

int Motion::durationMs() const {
    return isReduced() ? 0 : durationMs_;
}

qreal Motion::valueForProgress(qreal progress) const {
    if (kind_ == Kind::instant || progress >= 1) {
        return 1;
    }
    progress = std::max<qreal>(progress, 0);
    if (kind_ == Kind::curve) {
        return curve_.valueForProgress(progress);
    }
    return springValue(progress * durationMs_ / 1000.0, response_, dampingFraction_);
}

// x(t) for x(0) = 0, x'(0) = 0 and target 1, with natural frequency
// w = 2 pi / response and damping ratio z:
//   z < 1: 1 - e^(-z w t) (cos(wd t) + z w / wd sin(wd t)),  wd = w sqrt(1 - z^2)
//   z = 1: 1 - e^(-w t) (1 + w t)
//   z > 1: 1 - (r2 e^(r1 t) - r1 e^(r2 t)) / (r2 - r1),  r = -w (z -+ sqrt(z^2 - 1))
qreal Motion::springValue(qreal seconds, qreal response, qreal dampingFraction) {
    if (seconds <= 0) {
        return 0;
    }
    const qreal omega = 2 * M_PI / response;
    const qreal zeta = dampingFraction;
    if (std::abs(zeta - 1) < 1e-9) {
        return 1 - std::exp(-omega * seconds) * (1 + omega * seconds);
    }
    if (zeta < 1) {
        const qreal damped = omega * std::sqrt(1 - zeta * zeta);
        const qreal decay = std::exp(-zeta * omega * seconds);
        return 1 - decay * (std::cos(damped * seconds) +
                            zeta * omega / damped * std::sin(damped * seconds));
    }
    const qreal root = std::sqrt(zeta * zeta - 1);
    const qreal r1 = -omega * (zeta - root);
    const qreal r2 = -omega * (zeta + root);
    return 1 - (r2 * std::exp(r1 * seconds) - r1 * std::exp(r2 * seconds)) / (r2 - r1);
}

qreal Motion::springSettleSeconds(qreal response, qreal dampingFraction) {
    constexpr qreal left = 1e-3;
    const qreal omega = 2 * M_PI / response;
    if (dampingFraction < 1) {
        // What is left swings inside e^(-z w t) / sqrt(1 - z^2).
        const qreal amplitude = 1 / std::sqrt(1 - dampingFraction * dampingFraction);
        return std::log(amplitude / left) / (dampingFraction * omega);
    }
    // From critical damping on the spring creeps towards its target without
    // passing it; what is left only shrinks, so step until it is small.
    const qreal slowRate =
        omega * (dampingFraction - std::sqrt(dampingFraction * dampingFraction - 1));
    qreal seconds = std::log(1 / left) / slowRate;
    while (1 - springValue(seconds, response, dampingFraction) > left) {
        seconds *= 1.02;
    }
    return seconds;
}

bool Motion::isReduced() {
    return reducedMotion.load(std::memory_order_relaxed);
}

void Motion::setReduced(bool reduced) {
    reducedMotion.store(reduced, std::memory_order_relaxed);
}

} // namespace tovrin
