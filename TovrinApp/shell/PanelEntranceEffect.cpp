/*
 * Draws its source scaled and raised by the progress still to go; setProgress stores the value and
 * requests a repaint.
 */
#include "shell/PanelEntranceEffect.hpp"

#include <QPainter>

namespace tovrin {

PanelEntranceEffect::PanelEntranceEffect(QPointF pivot, QObject* parent)
    : QGraphicsEffect(parent), pivot_(pivot) {}

void PanelEntranceEffect::setProgress(double progress) {
    progress_ = progress;
    update();
}

void PanelEntranceEffect::draw(QPainter* painter) {
    if (progress_ >= 1) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
    const double remaining = 1 - progress_;
    const double scale = 1 - (1 - startScale) * remaining;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Applied from the last call up: the pivot goes to the origin, the scaling happens there, then
    // all moves back, raised. At progress 0.5 the scale is 0.985 and the lift 2.5.
    painter->translate(pivot_.x(), pivot_.y() - startLift * remaining);
    painter->scale(scale, scale);
    painter->translate(-pivot_);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

} // namespace tovrin
