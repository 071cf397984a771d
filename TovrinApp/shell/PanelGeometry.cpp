#include "shell/PanelGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace tovrin::PanelGeometry {
namespace {

// Gaps between the card and what it must keep clear of.
constexpr double anchorGap = 4;
constexpr double edgeGap = 8;
constexpr double cornerGap = 14;
constexpr QPoint noScreenOrigin{100, 100};

const PanelScreen* screenFor(const std::optional<QRect>& anchor,
                             const std::vector<PanelScreen>& screens, std::size_t primary) {
    if (anchor) {
        for (const auto& screen : screens) {
            if (screen.geometry.intersects(*anchor)) {
                return &screen;
            }
        }
    }
    if (primary < screens.size()) {
        return &screens[primary];
    }
    return screens.empty() ? nullptr : &screens.front();
}

} // namespace

QSize windowSize(QSize cardSize) {
    return cardSize.grownBy(panelCardInsets).expandedTo(QSize(0, 0));
}

QRect cardRectInWindow(QSize windowSize) {
    const QSize card = windowSize.shrunkBy(panelCardInsets).expandedTo(QSize(0, 0));
    return {QPoint(panelCardInsets.left(), panelCardInsets.top()), card};
}

QRect cardRectOnScreen(const QRect& windowFrame) {
    return cardRectInWindow(windowFrame.size()).translated(windowFrame.topLeft());
}

QPoint windowOrigin(std::optional<QRect> anchor, QSize cardSize,
                    const std::vector<PanelScreen>& screens, std::size_t primary) {
    const PanelScreen* screen = screenFor(anchor, screens, primary);
    if (screen == nullptr) {
        return noScreenOrigin;
    }
    const QRectF free(screen->available);
    const double width = cardSize.width();
    const double height = cardSize.height();

    double x = anchor ? QRectF(*anchor).center().x() - width / 2 : free.right() - width - cornerGap;
    // The left bound wins when the card is wider than the room.
    x = std::max(std::min(x, free.right() - width - edgeGap), free.left() + edgeGap);

    double top = free.top() + anchorGap;
    const bool opensUpwards =
        anchor && QRectF(*anchor).center().y() > QRectF(screen->geometry).center().y();
    if (opensUpwards) {
        const double bottom =
            std::min(free.bottom() - anchorGap, double(anchor->top()) - anchorGap);
        // The top bound wins when the card is taller than the room.
        top = std::max(bottom - height, free.top() + edgeGap);
    } else {
        if (anchor) {
            top = std::max(top, QRectF(*anchor).bottom() + anchorGap);
        }
        // The bottom bound wins when the card is taller than the room.
        top = std::min(top, free.bottom() - edgeGap - height);
    }
    return {int(std::lround(x)) - panelCardInsets.left(),
            int(std::lround(top)) - panelCardInsets.top()};
}

} // namespace tovrin::PanelGeometry
