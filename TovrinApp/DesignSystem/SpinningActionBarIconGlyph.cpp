/*
 * Drives a glyph's angle with an endless animation and reports each step through angleChanged. The
 * owner calls paint(), which draws at the latest angle, or upright when stopped.
 */
#include "DesignSystem/SpinningActionBarIconGlyph.hpp"

#include <QVariantAnimation>

namespace tovrin {

SpinningActionBarIconGlyph::SpinningActionBarIconGlyph(ActionBarIconGlyph glyph, QObject* parent)
    : QObject(parent), glyph_(std::move(glyph)), animation_(new QVariantAnimation(this)) {
    animation_->setStartValue(0.0);
    // 360 looks the same as 0, so the loop has no visible seam; the linear run reaches 180 after
    // 450 ms.
    animation_->setEndValue(360.0);
    animation_->setDuration(turnMs);
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        angle_ = value.toReal();
        emit angleChanged(angle_);
    });
}

void SpinningActionBarIconGlyph::start() {
    animation_->stop();
    angle_ = 0;
    animation_->start();
    emit angleChanged(angle_);
}

void SpinningActionBarIconGlyph::stop() {
    animation_->stop();
    // Stopping the animation leaves the last angle in place, so it is reset and announced for an
    // upright redraw.
    angle_ = 0;
    emit angleChanged(angle_);
}

bool SpinningActionBarIconGlyph::isRunning() const {
    return animation_->state() == QAbstractAnimation::Running;
}

void SpinningActionBarIconGlyph::paint(QPainter& painter, QPointF centre,
                                       const QColor& color) const {
    glyph_.paint(painter, centre, color, angle_);
}

} // namespace tovrin
