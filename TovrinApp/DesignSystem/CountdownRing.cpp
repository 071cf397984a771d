/*
 * Draws a countdown as a track, an arc and a number, and animates the arc between values.
 * setCountdown stores the new numbers and either starts a sweep or takes the new fraction at once;
 * each step of the sweep writes displayedProgress_ and asks for a repaint. Painting takes the
 * arc's length from that moving fraction but its colour and the number from the stored seconds, so
 * those two change at once while the arc is still catching up.
 */
#include "DesignSystem/CountdownRing.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/RowBands.hpp"
#include "DesignSystem/SurfaceImageCache.hpp"

#include <QPainter>
#include <QVariantAnimation>

namespace tovrin {
namespace {

// The ring's drawings in the surface cache, apart from the surfaces' own.
constexpr int ringTrackOperation = 2;
constexpr int ringArcOperation = 3;

} // namespace

CountdownRing::CountdownRing(QWidget* parent)
    : QWidget(parent), sweep_(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    sweep_->setDuration(sweepMs);
    sweep_->setEasingCurve(QEasingCurve::Linear);
    connect(sweep_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        displayedProgress_ = value.toReal();
        update();
    });
}

void CountdownRing::setCountdown(int remainingSeconds, int period) {
    if (remainingSeconds_ == remainingSeconds && period_ == period) {
        return;
    }
    const bool secondsChanged = remainingSeconds_ != remainingSeconds;
    remainingSeconds_ = remainingSeconds;
    period_ = period;
    const qreal goal = progress(remainingSeconds, period);
    // The old sweep has to stop first, or its next step would overwrite the fraction set below.
    sweep_->stop();
    // Only a change of the seconds sweeps; a hidden ring just takes the value.
    if (secondsChanged && isVisible() && goal != displayedProgress_) {
        // Starting from the drawn fraction keeps the arc from jumping when a new value arrives in
        // mid-sweep. With a period of 30, going from 29 to 28 seconds sweeps from about 0.967 to
        // 0.933.
        sweep_->setStartValue(displayedProgress_);
        sweep_->setEndValue(goal);
        sweep_->start();
    } else {
        displayedProgress_ = goal;
    }
    setAccessibleName(QString::number(remainingSeconds));
    update();
}

void CountdownRing::finishTransitions() {
    sweep_->stop();
    // Stopping leaves the fraction wherever the sweep had got to, so the goal is worked out again
    // from the stored values.
    displayedProgress_ = progress(remainingSeconds_, period_);
    update();
}

qreal CountdownRing::progress(int remainingSeconds, int period) {
    if (period < 1) {
        return 0;
    }
    // The division is done in floating point, since whole numbers would give 0 for nearly the
    // whole period. 45 seconds of a 30-second period is held to 1, and negative seconds to 0.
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

// The number has no orange step: at 8 seconds the arc is orange while the number is still in the
// secondary colour.
QColor CountdownRing::labelColor(const DesignPalette& palette, int remainingSeconds) {
    return remainingSeconds >= 6 ? palette.secondary : palette.red;
}

QSize CountdownRing::sizeHint() const {
    return {size, size};
}

void CountdownRing::paintEvent(QPaintEvent*) {
    const DesignPalette palette = DesignPalette::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF frame(0, 0, size, size);
    // A layout may give the widget more room than its hint, so the ring is centred instead of
    // stretched.
    frame.moveCenter(QRectF(rect()).center());
    // A pen draws half its width to either side of the line, so the circle is inset by 1.1 to keep
    // the 2.2 stroke inside the 22-pixel frame.
    const QRectF circle =
        frame.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);

    // The ring is curved in every row. Its track and its arc are each drawn
    // once into a small image that every ring of the same look blits: the
    // rows of a panel share one second's countdown.
    const QRectF bounds = frame.adjusted(-1, -1, 1, 1);
    const auto paintRing = [&](int operation, int span, const QPen& pen) {
        // The key has to hold whatever changes the image, or two different rings would share one.
        // The cap style may stay out of it because it follows from the operation.
        const SurfaceImageCache::Key key{operation,   span, 0, lineWidth, pen.color().rgba64(),
                                         frame.size()};
        SurfaceImageCache::paint(painter, key, frame.topLeft(), bounds, [&](QPainter& target) {
            RowBands::paint(target, bounds, bounds.height() / 2, [&](QPainter& band) {
                band.setRenderHint(QPainter::Antialiasing);
                band.setPen(pen);
                if (operation == ringTrackOperation) {
                    band.drawEllipse(circle);
                } else {
                    band.drawArc(circle, 90 * 16, span);
                }
            });
        });
    };
    QPen track(DesignPalette::withOpacity(palette.primary, 0.12), lineWidth);
    track.setCapStyle(Qt::FlatCap);
    paintRing(ringTrackOperation, 0, track);
    // Qt's angles run counter-clockwise from three o'clock in 1/16 degree;
    // the arc starts at twelve and runs clockwise.
    if (displayedProgress_ > 0) {
        QPen arc(ringColor(palette, remainingSeconds_), lineWidth);
        arc.setCapStyle(Qt::RoundCap);
        // At half the period the span is -(0.5 * 360 * 16) = -2880, half a turn clockwise.
        // Rounding to whole sixteenths also lets equal fractions share a cached image.
        paintRing(ringArcOperation, -qRound(displayedProgress_ * 360 * 16), arc);
    }

    painter.setFont(DesignFont::rounded(8.5, QFont::DemiBold));
    painter.setPen(labelColor(palette, remainingSeconds_));
    painter.drawText(frame, Qt::AlignCenter, QString::number(remainingSeconds_));
}

} // namespace tovrin
