/*
 * Gives the footer pill a trash symbol and red hover colours. The painting stays in the base
 * class, which asks here for the foreground and the hover fill.
 */
#include "panel/FooterClearEmailsButton.hpp"

#include "DesignSystem/DesignPalette.hpp"

namespace tovrin {

FooterClearEmailsButton::FooterClearEmailsButton(QWidget* parent)
    : FooterPillButton("trash", parent) {
    setObjectName("clearMailButton");
}

QColor FooterClearEmailsButton::foreground(const DesignPalette& palette) const {
    return isHovered() ? palette.red : palette.secondary;
}

QColor FooterClearEmailsButton::hoverFill(const DesignPalette& palette) const {
    return DesignPalette::withOpacity(palette.red, palette.byScheme(0.18, 0.1));
}

} // namespace tovrin
