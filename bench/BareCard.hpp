#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

// The bare window's one rounded card (tovrin-bare-tray --card), painted the
// same way wherever it stands beside the panel.
namespace tovrin::bench {

// The panel's card, as tovrin-frame-watch looks for it.
inline constexpr int bareCardWidth = 368;
inline constexpr int bareCardHeight = 444;
inline constexpr qreal bareCardRadius = 12;

inline void paintBareCard(QPainter& painter, const QRectF& rect) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(246, 246, 248));
    painter.drawRoundedRect(rect, bareCardRadius, bareCardRadius);
}

} // namespace tovrin::bench
