/*
 * Supplies what FooterPillButton leaves abstract: the text goes from the secondary to the primary
 * colour while hovered, over a faint white or black fill chosen by scheme.
 */
#include "panel/FooterQuitButton.hpp"

#include "DesignSystem/DesignPalette.hpp"

namespace tovrin {

FooterQuitButton::FooterQuitButton(QWidget* parent) : FooterPillButton("", parent) {
    setObjectName("quitButton");
}

QColor FooterQuitButton::foreground(const DesignPalette& palette) const {
    return isHovered() ? palette.primary : palette.secondary;
}

QColor FooterQuitButton::hoverFill(const DesignPalette& palette) const {
    return palette.isDark ? DesignPalette::white(0.12) : DesignPalette::black(0.06);
}

} // namespace tovrin
