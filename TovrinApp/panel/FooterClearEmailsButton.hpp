#pragma once

#include "panel/FooterPillButton.hpp"

namespace tovrin {

// Empties the cached verification mails: red while hovered.
class FooterClearEmailsButton : public FooterPillButton {
    Q_OBJECT
public:
    explicit FooterClearEmailsButton(QWidget* parent = nullptr);

protected:
    QColor foreground(const DesignPalette& palette) const override;
    QColor hoverFill(const DesignPalette& palette) const override;
};

} // namespace tovrin
