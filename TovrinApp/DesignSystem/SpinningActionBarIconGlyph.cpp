#include "DesignSystem/SpinningActionBarIconGlyph.hpp"

#include <QVariantAnimation>

namespace tovrin {

SpinningActionBarIconGlyph::SpinningActionBarIconGlyph(ActionBarIconGlyph glyph, QObject* parent)
    : QObject(parent), m_glyph(std::move(glyph)), m_animation(new QVariantAnimation(this)) {
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(360.0);
    m_animation->setDuration(kTurnMs);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toReal();
        emit angleChanged(m_angle);
    });
}

void SpinningActionBarIconGlyph::start() {
    m_animation->stop();
    m_angle = 0;
    m_animation->start();
    emit angleChanged(m_angle);
}

void SpinningActionBarIconGlyph::stop() {
    m_animation->stop();
    m_angle = 0;
    emit angleChanged(m_angle);
}

bool SpinningActionBarIconGlyph::isRunning() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

void SpinningActionBarIconGlyph::paint(QPainter& painter, QPointF centre,
                                       const QColor& color) const {
    m_glyph.paint(painter, centre, color, m_angle);
}

} // namespace tovrin
