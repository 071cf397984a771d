#include "DesignSystem/SurfaceShape.hpp"

#include "DesignSystem/RowBands.hpp"
#include "DesignSystem/SurfaceImageCache.hpp"

#include <QColor>
#include <QPainter>
#include <algorithm>

namespace tovrin {

namespace {

// A continuous corner starts this many radii before the corner point, so the
// curve can ease into the straight edge.
constexpr qreal cornerExtent = 1.528;
// How far the control points sit along the edges, as a share of the corner's
// extent: 0.822 keeps the corner's apex where a circular corner of the same
// radius has it; 0.5523 draws a quarter circle, used as the corner extent
// shrinks to the radius (the shape becomes a capsule).
constexpr qreal continuousHandle = 0.822;
constexpr qreal circularHandle = 0.5523;

// How far from the top and the bottom of `rect` the edges of a shape of
// `kind` curve.
qreal curvedReach(SurfaceShape::Kind kind, qreal cornerRadius, const QRectF& rect) {
    const qreal halfSide = std::min(rect.width(), rect.height()) / 2;
    if (kind == SurfaceShape::Kind::RoundedRect) {
        return std::min(std::max<qreal>(0, cornerRadius) * cornerExtent, halfSide);
    }
    return rect.height() / 2;
}

} // namespace

QPainterPath continuousRoundedRect(const QRectF& rect, qreal cornerRadius) {
    QPainterPath path;
    if (rect.isEmpty()) {
        return path;
    }
    const qreal halfSide = std::min(rect.width(), rect.height()) / 2;
    const qreal radius = std::max<qreal>(0, cornerRadius);
    if (radius <= 0) {
        path.addRect(rect);
        return path;
    }
    const qreal extent = std::min(radius * cornerExtent, halfSide);
    const qreal blend = std::clamp((extent / radius - 1) / (cornerExtent - 1), 0.0, 1.0);
    const qreal handle = extent * (circularHandle + (continuousHandle - circularHandle) * blend);

    const qreal left = rect.left();
    const qreal top = rect.top();
    const qreal right = rect.right();
    const qreal bottom = rect.bottom();
    path.moveTo(left + extent, top);
    path.lineTo(right - extent, top);
    path.cubicTo(right - extent + handle, top, right, top + extent - handle, right, top + extent);
    path.lineTo(right, bottom - extent);
    path.cubicTo(right, bottom - extent + handle, right - extent + handle, bottom, right - extent,
                 bottom);
    path.lineTo(left + extent, bottom);
    path.cubicTo(left + extent - handle, bottom, left, bottom - extent + handle, left,
                 bottom - extent);
    path.lineTo(left, top + extent);
    path.cubicTo(left, top + extent - handle, left + extent - handle, top, left + extent, top);
    path.closeSubpath();
    return path;
}

QPainterPath SurfaceShape::path(const QRectF& rect, qreal inset) const {
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    if (inner.isEmpty()) {
        return path;
    }
    switch (kind_) {
    case Kind::Circle: {
        const qreal diameter = std::min(inner.width(), inner.height());
        QRectF square(0, 0, diameter, diameter);
        square.moveCenter(inner.center());
        path.addEllipse(square);
        break;
    }
    case Kind::Capsule: {
        const qreal radius = std::min(inner.width(), inner.height()) / 2;
        path.addRoundedRect(inner, radius, radius);
        break;
    }
    case Kind::RoundedRect:
        path = continuousRoundedRect(inner, cornerRadius_ - inset);
        break;
    }
    return path;
}

void SurfaceShape::fill(QPainter& painter, const QRectF& rect, const QColor& color) const {
    if (color.alpha() == 0) {
        return;
    }
    const QPainterPath shape = path(rect);
    const QRectF bounds = shape.boundingRect();
    const qreal reach = curvedReach(kind_, cornerRadius_, rect);
    const SurfaceImageCache::Key key{0, int(kind_), cornerRadius_, 0, color.rgba64(), rect.size()};
    const auto between = [&](QPainter& band, const QRectF& rows) {
        // Between a rounded rectangle's corners the shape is its rectangle.
        QPainterPath sides;
        sides.addRect(QRectF(rect.left(), rows.top(), rect.width(), rows.height()));
        band.setRenderHint(QPainter::Antialiasing);
        band.fillPath(sides, color);
    };
    SurfaceImageCache::paint(painter, key, rect.topLeft(), bounds, [&](QPainter& target) {
        RowBands::paint(
            target, bounds, reach,
            [&](QPainter& band) {
                band.setRenderHint(QPainter::Antialiasing);
                band.fillPath(shape, color);
            },
            kind_ == Kind::RoundedRect ? between : std::function<void(QPainter&, const QRectF&)>());
    });
}

void SurfaceShape::strokeInside(QPainter& painter, const QRectF& rect, const QColor& color,
                                qreal width) const {
    if (color.alpha() == 0 || width <= 0) {
        return;
    }
    const QPainterPath shape = path(rect, width / 2);
    const SurfaceImageCache::Key key{1,     int(kind_),     cornerRadius_,
                                     width, color.rgba64(), rect.size()};
    const QRectF bounds = shape.boundingRect().adjusted(-width, -width, width, width);
    const qreal reach = curvedReach(kind_, cornerRadius_, rect);
    SurfaceImageCache::paint(painter, key, rect.topLeft(), bounds, [&](QPainter& target) {
        RowBands::paintOutline(target, bounds, reach, width, [&](QPainter& pass) {
            pass.setRenderHint(QPainter::Antialiasing);
            QPen pen(color, width);
            pen.setJoinStyle(Qt::MiterJoin);
            pass.setPen(pen);
            pass.setBrush(Qt::NoBrush);
            pass.drawPath(shape);
        });
    });
}

} // namespace tovrin
