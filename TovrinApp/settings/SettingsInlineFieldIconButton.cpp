#include "settings/SettingsInlineFieldIconButton.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QPainter>

namespace tovrin {

SettingsInlineFieldIconButton::SettingsInlineFieldIconButton(const QString& symbol,
                                                             const QString& helpText,
                                                             QWidget* parent)
    : SettingsPressButtonStyle(0, parent), symbol_(symbol) {
    setHelpText(helpText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

void SettingsInlineFieldIconButton::setSymbol(const QString& symbol) {
    if (symbol != symbol_) {
        symbol_ = symbol;
        update();
    }
}

void SettingsInlineFieldIconButton::setHelpText(const QString& helpText) {
    setToolTip(helpText);
    setAccessibleName(helpText);
}

void SettingsInlineFieldIconButton::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    if (!isEnabled()) {
        painter.setOpacity(painter.opacity() * disabledOpacity);
    }
    const bool lit = highlight() > 0.5;
    if (lit) {
        SurfaceShape::roundedRect(5.5).fill(
            painter, face,
            DesignPalette::withOpacity(palette.primary, palette.byScheme(0.14, 0.08)));
    }
    SymbolTable::paint(painter, face, symbol_, 11, lit ? palette.primary : palette.secondary);
}

} // namespace tovrin
