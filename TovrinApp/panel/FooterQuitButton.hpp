/*
 * A concrete FooterPillButton that differs from its base in its two colour hooks and its fixed
 * constructor arguments.
 */
#pragma once

#include "panel/FooterPillButton.hpp"

namespace tovrin {

// Quits the application.
class FooterQuitButton : public FooterPillButton {
    Q_OBJECT
public:
    explicit FooterQuitButton(QWidget* parent = nullptr);

protected:
    QColor foreground(const DesignPalette& palette) const override;
    QColor hoverFill(const DesignPalette& palette) const override;
};

} // namespace tovrin
