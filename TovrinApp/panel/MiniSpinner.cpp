/*
 * Draws a faint ring with a stronger arc on top, whose angle comes from a looping animation that
 * the show and hide events start and stop.
 */
#include "panel/MiniSpinner.hpp"

#include "DesignSystem/DesignPalette.hpp"

#include <QPainter>

namespace tovrin {

MiniSpinner::MiniSpinner(QWidget* parent) : QWidget(parent) {
    setFixedSize(size, size);
    setObjectName("extractingSpinner");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    turn_.setStartValue(0.0);
    turn_.setEndValue(360.0);
    turn_.setDuration(900);
    turn_.setLoopCount(-1);
    connect(&turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void MiniSpinner::showEvent(QShowEvent*) {
    turn_.start();
}

void MiniSpinner::hideEvent(QHideEvent*) {
    turn_.stop();
}

void MiniSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    // The inset keeps the 2 wide stroke inside the widget.
    const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(QPen(DesignPalette::withOpacity(palette.secondary, 0.25), 2));
    painter.drawEllipse(ring);
    QPen arc(palette.secondary, 2);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    // drawArc() counts sixteenths of a degree, anticlockwise from three o'clock; negative values
    // turn clockwise. At 90 degrees, start is -1440 and the arc begins at three o'clock.
    const int start = static_cast<int>(-turn_.currentValue().toDouble() * 16);
    painter.drawArc(ring, 90 * 16 + start, -100 * 16);
}

} // namespace tovrin
