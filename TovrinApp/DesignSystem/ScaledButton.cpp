#include "DesignSystem/ScaledButton.hpp"

#include <QEnterEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace tovrin {

namespace {

// QEasingCurve takes a plain function of progress, so the springs in use
// are spelled out one function each. A spring of period `response` and
// damping fraction `zeta`, released from rest, reaches its target as
// 1 - e^(-zeta w t) (cos(wd t) + zeta w / wd sin(wd t)).
qreal springValue(qreal t, qreal response, qreal zeta) {
    const qreal omega = 2 * M_PI / response;
    const qreal damped = omega * std::sqrt(1 - zeta * zeta);
    const qreal decay = std::exp(-zeta * omega * t);
    return 1 - decay * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
}

// Until the envelope falls below one part in a thousand.
qreal settleSeconds(qreal response, qreal zeta) {
    return std::log(1000.0) / (zeta * 2 * M_PI / response);
}

template <int ResponseMs, int DampingPercent> qreal springCurve(qreal progress) {
    constexpr qreal response = ResponseMs / 1000.0;
    constexpr qreal zeta = DampingPercent / 100.0;
    if (progress >= 1) {
        return 1;
    }
    return springValue(progress * settleSeconds(response, zeta), response, zeta);
}

QEasingCurve::EasingFunction springFunction(qreal response, qreal dampingFraction) {
    const int responseMs = qRound(response * 1000);
    const int dampingPercent = qRound(dampingFraction * 100);
    if (responseMs == 200 && dampingPercent == 76) {
        return &springCurve<200, 76>;
    }
    if (responseMs == 160 && dampingPercent == 78) {
        return &springCurve<160, 78>;
    }
    return nullptr;
}

} // namespace

ScaledButton::Transition springTransition(qreal response, qreal dampingFraction) {
    ScaledButton::Transition transition;
    if (QEasingCurve::EasingFunction function = springFunction(response, dampingFraction)) {
        transition.curve.setCustomType(function);
    } else {
        transition.curve = QEasingCurve(QEasingCurve::OutCubic);
    }
    transition.durationMs = qRound(settleSeconds(response, dampingFraction) * 1000);
    return transition;
}

ScaledButton::Transition easeOutTransition(int durationMs) {
    return {QEasingCurve(QEasingCurve::OutQuad), durationMs};
}

ScaledButton::ScaledButton(const Response& response, int overflowMargin, QWidget* parent)
    : QAbstractButton(parent), m_response(response), m_overflowMargin(overflowMargin),
      m_animation(new QVariantAnimation(this)), m_hoverFade(new QVariantAnimation(this)) {
    setFocusPolicy(Qt::TabFocus);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_current = value.toPointF();
        update();
    });
    connect(m_hoverFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_hoverProgress = value.toReal();
        update();
    });
    connect(this, &QAbstractButton::pressed, this, &ScaledButton::syncPressed);
    connect(this, &QAbstractButton::released, this, &ScaledButton::syncPressed);
}

void ScaledButton::setHovered(bool hovered) {
    if (m_hovered == hovered) {
        return;
    }
    m_hovered = hovered;
    animateTo(m_response.hover);
    m_hoverFade->stop();
    const qreal goal = hovered ? 1.0 : 0.0;
    if (m_response.hoverFade.durationMs <= 0) {
        m_hoverProgress = goal;
    } else {
        m_hoverFade->setStartValue(m_hoverProgress);
        m_hoverFade->setEndValue(goal);
        m_hoverFade->setEasingCurve(m_response.hoverFade.curve);
        m_hoverFade->setDuration(m_response.hoverFade.durationMs);
        m_hoverFade->start();
    }
    hoverStateChanged();
    update();
    emit hoverChanged(hovered);
}

QPointF ScaledButton::target() const {
    if (m_shownDown) {
        return {m_response.pressedScale, m_response.pressedOpacity};
    }
    return {m_hovered ? m_response.hoveredScale : 1.0, 1.0};
}

qreal ScaledButton::targetScale() const {
    return target().x();
}
qreal ScaledButton::targetOpacity() const {
    return target().y();
}

void ScaledButton::finishTransitions() {
    syncPressed();
    m_animation->stop();
    m_hoverFade->stop();
    m_current = target();
    m_hoverProgress = m_hovered ? 1.0 : 0.0;
    update();
}

QRectF ScaledButton::faceRect() const {
    return QRectF(rect()).adjusted(m_overflowMargin, m_overflowMargin, -m_overflowMargin,
                                   -m_overflowMargin);
}

QSize ScaledButton::sizeHint() const {
    const QSizeF face = faceSize();
    return QSize(int(std::ceil(face.width())), int(std::ceil(face.height()))) +
           QSize(2 * m_overflowMargin, 2 * m_overflowMargin);
}

QSize ScaledButton::minimumSizeHint() const {
    return sizeHint();
}

void ScaledButton::animateTo(const Transition& transition) {
    const QPointF goal = target();
    m_animation->stop();
    if (goal == m_current) {
        return;
    }
    if (transition.durationMs <= 0) {
        m_current = goal;
        update();
        return;
    }
    m_animation->setStartValue(m_current);
    m_animation->setEndValue(goal);
    m_animation->setEasingCurve(transition.curve);
    m_animation->setDuration(transition.durationMs);
    m_animation->start();
}

void ScaledButton::syncPressed() {
    if (m_shownDown == isDown()) {
        return;
    }
    m_shownDown = isDown();
    animateTo(m_response.press);
}

void ScaledButton::paintEvent(QPaintEvent*) {
    // setDown() from code repaints without a signal; catch up here.
    if (m_shownDown != isDown()) {
        syncPressed();
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF face = faceRect();
    const QPointF centre = face.center();
    painter.translate(centre);
    painter.scale(m_current.x(), m_current.x());
    painter.translate(-centre);
    painter.setOpacity(m_current.y());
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
