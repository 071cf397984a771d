#include "settings/SettingsSidebarRow.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QFontMetricsF>
#include <QPainter>

namespace tovrin {

namespace {

constexpr qreal kHeight = 32;

QFont badgeFont() {
    return DesignFont::rounded(10, QFont::Bold);
}

} // namespace

SettingsSidebarRow::SettingsSidebarRow(const QString& title, const QString& symbol, QWidget* parent)
    : SettingsPressButtonStyle(120, parent), symbol_(symbol) {
    setText(title);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SettingsSidebarRow::setSelected(bool selected) {
    if (selected != isSelected_) {
        isSelected_ = selected;
        update();
    }
}

void SettingsSidebarRow::setBadgeCount(std::optional<int> count) {
    if (count != badgeCount_) {
        badgeCount_ = count;
        update();
    }
}

QSizeF SettingsSidebarRow::faceSize() const {
    return {160, kHeight};
}

void SettingsSidebarRow::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    const auto at = DesignPalette::withOpacity;
    const qreal h = hoverProgress();
    const SurfaceShape shape = SurfaceShape::roundedRect(9);
    if (isSelected_) {
        shape.fill(painter, face, at(palette.primary, palette.byScheme(0.11, 0.075)));
        shape.strokeInside(painter, face, at(palette.primary, palette.byScheme(0.16, 0.09)), 0.75);
    } else if (h > 0) {
        shape.fill(painter, face, at(palette.primary, palette.byScheme(0.055, 0.038) * h));
        shape.strokeInside(painter, face, at(palette.primary, palette.byScheme(0.09, 0.05) * h),
                           0.5);
    }

    const qreal midY = face.center().y();
    qreal x = face.left() + 6;
    if (isSelected_) {
        SurfaceShape::capsule().fill(painter, QRectF(x, midY - 7, 3, 14), palette.accent);
    }
    x += 3 + 7;
    SymbolTable::paint(painter, QRectF(x, midY - 9, 18, 18), symbol_, 13,
                       isSelected_ ? palette.accent : palette.secondary);
    x += 18 + 7;

    qreal right = face.right() - 10;
    if (badgeCount_) {
        const QString digits = QString::number(*badgeCount_);
        const QFontMetricsF metrics(badgeFont());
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
    painter.setPen(at(palette.primary, isSelected_ ? 1 : 0.86));
    const QRectF titleRect(x, face.top(), right - x, face.height());
    painter.drawText(
        titleRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(titleRect.width())));
}

} // namespace tovrin
