#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

namespace tovrin {

// The visible card of the panel, and the transparent margin around it inside
// the panel window that leaves room for the card's shadow.
inline constexpr QSize panelCardSize{368, 444};
inline const QMargins panelCardInsets{24, 6, 24, 30}; // left, top, right, bottom

// One screen as the window system reports it: its whole rectangle and the
// part left free of panels and docks.
struct PanelScreen {
    QRect geometry;
    QRect available;
};

namespace PanelGeometry {

QSize windowSize(QSize cardSize);
QRect cardRectInWindow(QSize windowSize);
QRect cardRectOnScreen(const QRect& windowFrame);

// Where the panel window goes for a card of `cardSize` shown for `anchor`
// (the tray icon, or the pointer where the tray tells no icon position).
// The card opens below an anchor in the upper half of its screen and above one
// in the lower half (a tray at the bottom), centred on it, and keeps clear of
// the screen's edges. Without an anchor it sits in the top-right corner of
// the primary screen. `screens` are in the system's order; `primary` indexes
// them.
QPoint windowOrigin(std::optional<QRect> anchor, QSize cardSize,
                    const std::vector<PanelScreen>& screens, std::size_t primary);

} // namespace PanelGeometry
} // namespace tovrin
