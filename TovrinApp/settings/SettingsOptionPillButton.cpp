#include "settings/SettingsOptionPillButton.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QFontMetricsF>
#include <QPainter>

namespace tovrin {

namespace {

QFont titleFont(bool selected) {
    return DesignFont::system(11.5, selected ? QFont::DemiBold : QFont::Medium);
}

} // namespace

SettingsOptionPillButton::SettingsOptionPillButton(const QString& title, bool isSelected,
                                                   bool fillsWidth, qreal height, QWidget* parent)
    : SettingsPressButtonStyle(120, parent), isSelected_(isSelected), height_(height) {
    setText(title);
    setAccessibleName(title);
    setCheckable(false);
    setSizePolicy(fillsWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SettingsOptionPillButton::setSelected(bool selected) {
    if (selected == isSelected_) {
        return;
    }
    isSelected_ = selected;
    updateGeometry();
    update();
}

QSizeF SettingsOptionPillButton::faceSize() const {
    // Measured in the selected weight so a pill keeps its width when chosen.
    return {QFontMetricsF(titleFont(true)).horizontalAdvance(text()) + 18, height_};
}

void SettingsOptionPillButton::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    const auto at = DesignPalette::withOpacity;
    const qreal h = hoverProgress();
    const SurfaceShape shape = SurfaceShape::roundedRect(8);
    if (isSelected_) {
        shape.fill(painter, face, at(palette.accent, palette.byScheme(0.22, 0.13)));
        shape.strokeInside(painter, face, at(palette.accent, palette.byScheme(0.50, 0.36)), 0.85);
    } else {
        const QColor fill = palette.isDark ? DesignPalette::white(0.065 + (0.12 - 0.065) * h)
                                           : DesignPalette::black(0.038 + (0.075 - 0.038) * h);
        const qreal border = palette.isDark ? 0.10 + 0.08 * h : 0.07 + 0.05 * h;
        shape.fill(painter, face, fill);
        shape.strokeInside(painter, face, at(palette.primary, border), 0.6);
    }
    painter.setFont(titleFont(isSelected_));
    painter.setPen(isSelected_ ? palette.accent : at(palette.primary, 0.86));
    painter.drawText(face.adjusted(9, 0, -9, 0), Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace tovrin
