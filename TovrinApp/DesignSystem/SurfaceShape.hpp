#pragma once

#include <QPainterPath>
#include <QRectF>

class QColor;
class QPainter;

namespace tovrin {

// The insettable shapes that surfaces are drawn over: a circle, a capsule or a
// rounded rectangle with continuous corners.
class SurfaceShape {
public:
    enum class Kind { Circle, Capsule, RoundedRect };

    static SurfaceShape circle() { return SurfaceShape(Kind::Circle, 0); }
    static SurfaceShape capsule() { return SurfaceShape(Kind::Capsule, 0); }
    static SurfaceShape roundedRect(qreal cornerRadius) {
        return SurfaceShape(Kind::RoundedRect, cornerRadius);
    }

    Kind kind() const { return kind_; }
    qreal cornerRadius() const { return cornerRadius_; }

    // The shape filling `rect`, shrunk by `inset` on every side.
    QPainterPath path(const QRectF& rect, qreal inset = 0) const;

    // Fills the shape in `rect`.
    void fill(QPainter& painter, const QRectF& rect, const QColor& color) const;
    // A hairline of `width` that lies wholly inside the shape.
    void strokeInside(QPainter& painter, const QRectF& rect, const QColor& color,
                      qreal width) const;

private:
    SurfaceShape(Kind kind, qreal cornerRadius) : kind_(kind), cornerRadius_(cornerRadius) {}

    Kind kind_;
    qreal cornerRadius_;
};

// A rounded rectangle whose corners blend into the straight edges with
// continuous curvature rather than meeting them at a quarter circle.
QPainterPath continuousRoundedRect(const QRectF& rect, qreal cornerRadius);

} // namespace tovrin
