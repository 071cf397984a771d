/*
 * Draws a widget's own rendering, taken as a pixmap, through a transform and an opacity; `set`
 * stores both and switches the effect on only while they would change the picture.
 */
#include "DesignSystem/MotionEffect.hpp"

#include <QPainter>
#include <QWidget>

namespace tovrin {

MotionEffect::MotionEffect(QWidget* widget) : QGraphicsEffect(widget) {
    setEnabled(false);
    widget->setGraphicsEffect(this);
}

void MotionEffect::set(const QTransform& transform, qreal opacity) {
    if (transform == transform_ && opacity == opacity_) {
        return;
    }
    transform_ = transform;
    opacity_ = opacity;
    setEnabled(!transform.isIdentity() || opacity < 1);
    updateBoundingRect();
    update();
}

QRectF MotionEffect::boundingRectFor(const QRectF& rect) const {
    // The untransformed rectangle stays included, so a widget shifted 10 pixels right still covers
    // its old place.
    return rect.united(transform_.mapRect(rect));
}

void MotionEffect::draw(QPainter* painter) {
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setTransform(transform_, true);
    // A negative opacity counts as 0.
    painter->setOpacity(painter->opacity() * std::max<qreal>(opacity_, 0));
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

} // namespace tovrin
