#pragma once

#include <QGraphicsEffect>
#include <QTransform>

namespace tovrin {

// Draws a widget moved, scaled and faded while an animation runs, without
// touching its geometry or its layout. It switches itself off at rest (no
// transform, full opacity), so a resting widget is painted as it is and
// costs no offscreen pass.
class MotionEffect : public QGraphicsEffect {
    Q_OBJECT

public:
    explicit MotionEffect(QWidget* widget);

    // `transform` maps the widget's own coordinates.
    void set(const QTransform& transform, qreal opacity);
    QTransform transform() const { return transform_; }
    qreal opacity() const { return opacity_; }

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* painter) override;

private:
    QTransform transform_;
    qreal opacity_ = 1;
};

} // namespace tovrin
