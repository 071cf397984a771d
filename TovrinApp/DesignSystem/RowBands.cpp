#include "DesignSystem/RowBands.hpp"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tovrin::RowBands {
namespace {

// Where a curve crosses rows, a band of 8 holds fewer than 96 spans for a
// radius up to 48 device pixels (a ring as much as a fill); straight edges
// give at most four spans a row (a hairline's two sides), 24 rows of them.
constexpr int curvedRows = 8;
constexpr int straightRows = 24;

void drawSaved(QPainter& painter, const std::function<void(QPainter&)>& draw) {
    painter.save();
    draw(painter);
    painter.restore();
}

} // namespace

void paint(QPainter& painter, const QRectF& bounds, qreal curvedReach,
           const std::function<void(QPainter&)>& draw,
           const std::function<void(QPainter&, const QRectF&)>& drawStraight) {
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform device = painter.deviceTransform();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster ||
        device.type() > QTransform::TxScale) {
        drawSaved(painter, draw);
        return;
    }
    const QRectF area = device.mapRect(bounds);
    const int top = int(std::floor(area.top()));
    const int bottom = int(std::ceil(area.bottom()));
    if (bottom - top <= curvedRows) {
        drawSaved(painter, draw);
        return;
    }
    const int reach = int(std::ceil(curvedReach * std::abs(device.m22()))) + 1;
    const QTransform back = device.inverted();
    const qreal left = std::floor(area.left()) - 1;
    const qreal width = std::ceil(area.right()) + 1 - left;
    for (int y = top; y < bottom;) {
        int rows = curvedRows;
        const bool straight = y >= top + reach && y + straightRows <= bottom - reach;
        if (straight) {
            rows = straightRows;
        }
        rows = std::min(rows, bottom - y);
        const QRectF band = back.mapRect(QRectF(left, y, width, rows));
        painter.save();
        painter.setClipRect(band, Qt::IntersectClip);
        if (straight && drawStraight) {
            drawStraight(painter, band.intersected(bounds));
        } else {
            draw(painter);
        }
        painter.restore();
        y += rows;
    }
}

} // namespace tovrin::RowBands
