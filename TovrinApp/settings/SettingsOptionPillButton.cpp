/*
 * Draws a pill whose look moves between unselected and selected. setSelected() flips the flag at
 * once and starts the base class's selection animation; its progress and the hover progress are
 * then mixed into the colours by paintFace(). The flag alone picks the font weight, so the weight
 * switches immediately while the colours follow over the fade.
 */
#include "settings/SettingsOptionPillButton.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace tovrin {

namespace {

constexpr int selectionFadeMs = 120;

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
    // Puts the look straight at its end state, so a pill created as selected does not fade in.
    moveSelection(isSelected, Motion::instant());
}

void SettingsOptionPillButton::setSelected(bool selected) {
    // Setting the same state again leaves a fade that is still running undisturbed.
    if (selected == isSelected_) {
        return;
    }
    isSelected_ = selected;
    moveSelection(selected, Motion::easeOut(selectionFadeMs));
    updateGeometry();
    update();
}

// The 18 is the 9 that paintFace() leaves free on either side of the text, so the two must change
// together.
QSizeF SettingsOptionPillButton::faceSize() const {
    // Measured in the selected weight so a pill keeps its width when chosen.
    return {QFontMetricsF(titleFont(true)).horizontalAdvance(text()) + 18, height_};
}

void SettingsOptionPillButton::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    const auto at = DesignPalette::withOpacity;
    const qreal h = hoverProgress();
    // Keeps an animation that overshoots from pushing the colour shares and the line width past
    // their end values.
    const qreal s = std::clamp<qreal>(selectionProgress(), 0, 1);
    const SurfaceShape shape = SurfaceShape::roundedRect(8);
    // The unselected look, with its hover, gives way to the selected one.
    const QColor fill = palette.isDark ? DesignPalette::white(0.065 + (0.12 - 0.065) * h)
                                       : DesignPalette::black(0.038 + (0.075 - 0.038) * h);
    const QColor border = at(palette.primary, palette.isDark ? 0.10 + 0.08 * h : 0.07 + 0.05 * h);
    shape.fill(painter, face,
               DesignPalette::blend(fill, at(palette.accent, palette.byScheme(0.22, 0.13)), s));
    // The line thickens with the selection: halfway, at s = 0.5, it is 0.6 + 0.25 * 0.5 = 0.725
    // wide.
    shape.strokeInside(
        painter, face,
        DesignPalette::blend(border, at(palette.accent, palette.byScheme(0.50, 0.36)), s),
        0.6 + (0.85 - 0.6) * s);
    painter.setFont(titleFont(isSelected_));
    painter.setPen(DesignPalette::blend(at(palette.primary, 0.86), palette.accent, s));
    painter.drawText(face.adjusted(9, 0, -9, 0), Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace tovrin
