/*
 * Draws one selectable line of a sidebar and keeps the little state the drawing needs: an icon
 * name, a selected flag and an optional number. The setters change that state and request a
 * repaint when the value differs. The selection look follows the animated progress kept by the
 * base class, while the flag itself switches at once. Painting runs from the left edge inwards,
 * then places the badge from the right edge, and gives the title the width left between them.
 */
#include "settings/SettingsSidebarRow.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace tovrin {

namespace {

constexpr qreal rowHeight = 32;

QFont badgeFont() {
    return DesignFont::rounded(10, QFont::Bold);
}

} // namespace

// The title serves as the button text, which paintFace() reads back through text(), and as the
// accessible name.
SettingsSidebarRow::SettingsSidebarRow(const QString& title, const QString& symbol, QWidget* parent)
    : SettingsPressButtonStyle(120, parent), symbol_(symbol) {
    setText(title);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// A repeated call with the same value does nothing, so the selection movement is not started
// again. The explicit update() matters because the title's weight depends on the flag, not on the
// progress.
void SettingsSidebarRow::setSelected(bool selected) {
    if (selected != isSelected_) {
        isSelected_ = selected;
        moveSelection(selected, Motion::spring(0.22, 0.82));
        update();
    }
}

// Clamped because the spring's progress may leave the range 0 to 1, and the result is used as an
// opacity and as a blend weight.
qreal SettingsSidebarRow::selectionBarOpacity() const {
    return std::clamp<qreal>(selectionProgress(), 0, 1);
}

// Not clamped, unlike the opacity: progress 0 gives 0.45, 0.5 gives 0.725 and 1 gives 1. A
// progress above 1 makes the bar briefly longer than its resting height.
qreal SettingsSidebarRow::selectionBarScale() const {
    return 0.45 + (1 - 0.45) * selectionProgress();
}

// No count and a count of 0 compare as different, so going from one to the other repaints.
void SettingsSidebarRow::setBadgeCount(std::optional<int> count) {
    if (count != badgeCount_) {
        badgeCount_ = count;
        update();
    }
}

QSizeF SettingsSidebarRow::faceSize() const {
    return {160, rowHeight};
}

void SettingsSidebarRow::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    const auto at = DesignPalette::withOpacity;
    const qreal h = hoverProgress();
    const qreal s = selectionBarOpacity();
    const SurfaceShape shape = SurfaceShape::roundedRect(9);
    // The hover look gives way to the selected one as the selection moves.
    const qreal fill = palette.byScheme(0.055, 0.038) * h +
                       (palette.byScheme(0.11, 0.075) - palette.byScheme(0.055, 0.038) * h) * s;
    // Mixes the same way as the fill. With the first value of each pair, full hover and s = 0.5,
    // the border is 0.09 + (0.16 - 0.09) * 0.5 = 0.125; at s = 1 the hover part cancels out and
    // 0.16 remains.
    const qreal border = palette.byScheme(0.09, 0.05) * h +
                         (palette.byScheme(0.16, 0.09) - palette.byScheme(0.09, 0.05) * h) * s;
    if (fill > 0) {
        shape.fill(painter, face, at(palette.primary, fill));
        shape.strokeInside(painter, face, at(palette.primary, border), 0.5 + 0.25 * s);
    }

    const qreal midY = face.center().y();
    qreal x = face.left() + 6;
    if (s > 0) {
        // The bar is 14 high at full scale and 6.3 at 0.45, and stays centred on the row's middle
        // while it grows.
        const qreal barHeight = 14 * selectionBarScale();
        painter.save();
        painter.setOpacity(painter.opacity() * s);
        SurfaceShape::capsule().fill(painter, QRectF(x, midY - barHeight / 2, 3, barHeight),
                                     palette.accent);
        painter.restore();
    }
    // Added whether or not the bar was drawn, so the icon and title keep their place when the
    // selection changes.
    x += 3 + 7;
    SymbolTable::paint(painter, QRectF(x, midY - 9, 18, 18), symbol_, 13,
                       DesignPalette::blend(palette.secondary, palette.accent, s));
    x += 18 + 7;

    // The right limit of the title: 10 inside the face, or 4 before the badge when there is one.
    qreal right = face.right() - 10;
    if (badgeCount_) {
        const QString digits = QString::number(*badgeCount_);
        const QFontMetricsF metrics(badgeFont());
        // The pill is as wide as its digits plus 6 on each side and is anchored at its right edge,
        // so more digits push it to the left.
        const QRectF pill(right - metrics.horizontalAdvance(digits) - 12,
                          midY - metrics.height() / 2 - 1.5, metrics.horizontalAdvance(digits) + 12,
                          metrics.height() + 3);
        SurfaceShape::capsule().fill(painter, pill,
                                     at(palette.primary, palette.byScheme(0.11, 0.065)));
        painter.setFont(badgeFont());
        painter.setPen(palette.secondary);
        painter.drawText(pill, Qt::AlignCenter, digits);
        right = pill.left() - 4;
    }
    painter.setFont(DesignFont::system(12.5, isSelected_ ? QFont::DemiBold : QFont::Medium));
    painter.setPen(at(palette.primary, 0.86 + 0.14 * s));
    const QRectF titleRect(x, face.top(), right - x, face.height());
    // Elided with the metrics of the font set just above, so the font has to be chosen before this
    // measurement.
    painter.drawText(
        titleRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(titleRect.width())));
}

} // namespace tovrin
