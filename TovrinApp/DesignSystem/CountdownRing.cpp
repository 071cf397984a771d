#include "DesignSystem/CountdownRing.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"

#include <QPainter>
#include <QVariantAnimation>

namespace tovrin {

CountdownRing::CountdownRing(QWidget* parent)
    : QWidget(parent), m_sweep(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_sweep->setDuration(kSweepMs);
    m_sweep->setEasingCurve(QEasingCurve::Linear);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_displayedProgress = value.toReal();
        update();
    });
}

void CountdownRing::setCountdown(int remainingSeconds, int period) {
    if (m_remainingSeconds == remainingSeconds && m_period == period) {
        return;
    }
    const bool secondsChanged = m_remainingSeconds != remainingSeconds;
    m_remainingSeconds = remainingSeconds;
    m_period = period;
    const qreal goal = progress(remainingSeconds, period);
    m_sweep->stop();
    // Only a change of the seconds sweeps; a hidden ring just takes the value.
    if (secondsChanged && isVisible() && goal != m_displayedProgress) {
        m_sweep->setStartValue(m_displayedProgress);
        m_sweep->setEndValue(goal);
        m_sweep->start();
    } else {
        m_displayedProgress = goal;
    }
    setAccessibleName(QString::number(remainingSeconds));
    update();
}

void CountdownRing::finishTransitions() {
    m_sweep->stop();
    m_displayedProgress = progress(m_remainingSeconds, m_period);
    update();
}

qreal CountdownRing::progress(int remainingSeconds, int period) {
    if (period < 1) {
        return 0;
    }
    return std::clamp(qreal(remainingSeconds) / qreal(period), 0.0, 1.0);
}

CountdownRing::Tone CountdownRing::tone(int remainingSeconds) {
    if (remainingSeconds > 10) {
        return Tone::Accent;
    }
    return remainingSeconds >= 6 ? Tone::Orange : Tone::Red;
}

QColor CountdownRing::ringColor(const DesignPalette& palette, int remainingSeconds) {
    switch (tone(remainingSeconds)) {
    case Tone::Accent:
        return palette.accent;
    case Tone::Orange:
        return palette.orange;
    case Tone::Red:
        break;
    }
    return palette.red;
}

QColor CountdownRing::labelColor(const DesignPalette& palette, int remainingSeconds) {
    return remainingSeconds >= 6 ? palette.secondary : palette.red;
}

QSize CountdownRing::sizeHint() const {
    return {kSize, kSize};
}

void CountdownRing::paintEvent(QPaintEvent*) {
    const DesignPalette palette = DesignPalette::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF frame(0, 0, kSize, kSize);
    frame.moveCenter(QRectF(rect()).center());
    const QRectF circle =
        frame.adjusted(kLineWidth / 2, kLineWidth / 2, -kLineWidth / 2, -kLineWidth / 2);

    QPen track(DesignPalette::withOpacity(palette.primary, 0.12), kLineWidth);
    track.setCapStyle(Qt::FlatCap);
    painter.setPen(track);
    painter.drawEllipse(circle);

    if (m_displayedProgress > 0) {
        QPen arc(ringColor(palette, m_remainingSeconds), kLineWidth);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        // Qt's angles run counter-clockwise from three o'clock in 1/16 degree;
        // the arc starts at twelve and runs clockwise.
        painter.drawArc(circle, 90 * 16, -qRound(m_displayedProgress * 360 * 16));
    }

    painter.setFont(DesignFont::rounded(8.5, QFont::DemiBold));
    painter.setPen(labelColor(palette, m_remainingSeconds));
    painter.drawText(frame, Qt::AlignCenter, QString::number(m_remainingSeconds));
}

} // namespace tovrin
