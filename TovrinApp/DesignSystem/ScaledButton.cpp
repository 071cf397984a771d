#include "DesignSystem/ScaledButton.hpp"

#include "DesignSystem/MotionAnimation.hpp"

#include <QEnterEvent>
#include <QPainter>
#include <cmath>

namespace tovrin {

ScaledButton::ScaledButton(const Response& response, int overflowMargin, QWidget* parent)
    : QAbstractButton(parent), m_response(response), m_overflowMargin(overflowMargin),
      m_animation(new MotionAnimation(this)), m_hoverFade(new MotionAnimation(this)) {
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
    m_hoverFade->animate(m_hoverProgress, hovered ? 1.0 : 0.0, m_response.hoverFade);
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

void ScaledButton::animateTo(const Motion& motion) {
    const QPointF goal = target();
    if (goal == m_current) {
        m_animation->stop();
        return;
    }
    m_animation->animate(m_current, goal, motion);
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
