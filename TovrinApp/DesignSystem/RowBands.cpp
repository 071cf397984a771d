#include "DesignSystem/RowBands.hpp"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tovrin::RowBands {
namespace {

// Where a curve crosses rows, a band of 8 holds fewer than 96 spans for a
// radius up to 48 device pixels (a ring as much as a fill); straight edges
// give at most four spans a row (a hairline's two sides), 24 rows of them.
constexpr int curvedRows = 8;
constexpr int straightRows = 24;
// An outline's squares, in device pixels, and how many passes share them:
// one blend of the stroker holds at most 255 pixels, consecutive along the
// outline, which meet at most two squares of one pass, each crossed by a line
// that gives up to two pixels a step.
constexpr int outlineSquare = 32;
constexpr int outlinePasses = 8;

void drawSaved(QPainter& painter, const std::function<void(QPainter&)>& draw) {
    painter.save();
    draw(painter);
    painter.restore();
}

struct Square {
    qreal angle;
    QRect rect;
};

// The squares of `box` that the outline may cross, in their order round it.
std::vector<Square> outlineSquares(const QRect& box, int edge, int reach) {
    const QRect cover[] = {
        QRect(box.left(), box.top(), box.width(), edge),
        QRect(box.left(), box.bottom() - edge + 1, box.width(), edge),
        QRect(box.left(), box.top(), edge, box.height()),
        QRect(box.right() - edge + 1, box.top(), edge, box.height()),
        QRect(box.left(), box.top(), reach, reach),
        QRect(box.right() - reach + 1, box.top(), reach, reach),
        QRect(box.left(), box.bottom() - reach + 1, reach, reach),
        QRect(box.right() - reach + 1, box.bottom() - reach + 1, reach, reach),
    };
    const QPointF middle = QRectF(box).center();
    std::vector<Square> squares;
    for (int y = box.top(); y <= box.bottom(); y += outlineSquare) {
        for (int x = box.left(); x <= box.right(); x += outlineSquare) {
            const QRect square = QRect(x, y, outlineSquare, outlineSquare) & box;
            if (std::any_of(std::begin(cover), std::end(cover),
                            [&](const QRect& part) { return part.intersects(square); })) {
                const QPointF away = QRectF(square).center() - middle;
                squares.push_back({std::atan2(away.y(), away.x()), square});
            }
        }
    }
    std::sort(squares.begin(), squares.end(),
              [](const Square& one, const Square& other) { return one.angle < other.angle; });
    return squares;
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

void paintOutline(QPainter& painter, const QRectF& bounds, qreal curvedReach, qreal width,
                  const std::function<void(QPainter&)>& draw) {
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform device = painter.deviceTransform();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster ||
        device.type() > QTransform::TxScale || painter.hasClipping()) {
        drawSaved(painter, draw);
        return;
    }
    const QRectF area = device.mapRect(bounds);
    const QRect box(QPoint(int(std::floor(area.left())) - 1, int(std::floor(area.top())) - 1),
                    QPoint(int(std::ceil(area.right())), int(std::ceil(area.bottom()))));
    const qreal scale = std::max(std::abs(device.m11()), std::abs(device.m22()));
    const int edge = int(std::ceil(width * scale)) + 2;
    const int reach = int(std::ceil(curvedReach * scale)) + edge;
    const std::vector<Square> squares = outlineSquares(box, edge, reach);
    if (squares.size() < std::size_t(4 * outlinePasses)) {
        drawSaved(painter, draw);
        return;
    }
    // A pass whose squares the repaint cuts down to one rectangle would have
    // its lines cut there; the device's own edges cut every pass alike.
    const QRegion system = engine->systemClip();
    std::vector<QRegion> passes(outlinePasses);
    for (std::size_t i = 0; i < squares.size(); ++i) {
        passes[i % passes.size()] += squares[i].rect;
    }
    if (!system.isEmpty()) {
        for (QRegion& pass : passes) {
            pass &= system;
            if (pass.rectCount() == 1) {
                drawSaved(painter, draw);
                return;
            }
        }
    }
    for (const QRegion& pass : passes) {
        if (pass.isEmpty()) {
            continue;
        }
        painter.save();
        // The squares are whole device pixels: set in device coordinates.
        const QTransform world = painter.worldTransform();
        painter.setWorldTransform(device.inverted() * world);
        painter.setClipRegion(pass);
        painter.setWorldTransform(world);
        draw(painter);
        painter.restore();
    }
}

} // namespace tovrin::RowBands
