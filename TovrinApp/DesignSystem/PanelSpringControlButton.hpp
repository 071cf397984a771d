#pragma once

#include "DesignSystem/ScaledButton.hpp"

namespace tovrin {

// The springy style of the panel's icon controls: 0.94 while pressed (even
// while hovered), else 1.04 while hovered, else 1; opacity 0.86 while
// pressed. Hover and press changes each follow their own spring.
class PanelSpringControlButton : public ScaledButton {
    Q_OBJECT

public:
    static constexpr qreal scaleWhenPressed = 0.94;
    static constexpr qreal scaleWhenHovered = 1.04;
    static constexpr qreal opacityWhenPressed = 0.86;

protected:
    explicit PanelSpringControlButton(QWidget* parent = nullptr);
};

} // namespace tovrin
