#include "settings/SettingsIconActionButton.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QPainter>

namespace tovrin {

SettingsIconActionButton::SettingsIconActionButton(const QString& symbol, const QString& helpText,
                                                   bool isDestructive, QWidget* parent)
    : SettingsPressButtonStyle(120, parent), symbol_(symbol), isDestructive_(isDestructive) {
    setHelpText(helpText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SettingsIconActionButton::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    update();
}

void SettingsIconActionButton::setHelpText(const QString& helpText) {
    setToolTip(helpText);
    setAccessibleName(helpText);
}

void SettingsIconActionButton::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    const qreal h = highlight();
    const auto at = DesignPalette::withOpacity;
    const QColor restingFill = at(palette.primary, palette.byScheme(0.06, 0.035));
    const QColor hoverFill = isDestructive_ ? at(palette.red, palette.byScheme(0.20, 0.11))
                                            : at(palette.primary, palette.byScheme(0.12, 0.07));
    const QColor restingBorder = at(palette.primary, palette.byScheme(0.10, 0.065));
    const QColor hoverBorder = isDestructive_ ? at(palette.red, 0.32) : restingBorder;
    const SurfaceShape shape = SurfaceShape::roundedRect(8);
    shape.fill(painter, face, DesignPalette::mix(restingFill, hoverFill, h));
    shape.strokeInside(painter, face, DesignPalette::mix(restingBorder, hoverBorder, h), 0.6);
    const QColor icon =
        isDestructive_ ? DesignPalette::mix(palette.secondary, palette.red, h) : palette.secondary;
    SymbolTable::paint(painter, face, symbol_, 12, icon);
}

} // namespace tovrin
