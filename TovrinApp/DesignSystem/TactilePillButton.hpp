#pragma once

#include "DesignSystem/ScaledButton.hpp"

namespace tovrin {

// The tactile style of small pills: 0.96 and opacity 0.88 while pressed,
// eased out over 0.09 s; hovering does not scale it.
class TactilePillButton : public ScaledButton {
    Q_OBJECT

public:
    static constexpr qreal scaleWhenPressed = 0.96;
    static constexpr qreal opacityWhenPressed = 0.88;

protected:
    explicit TactilePillButton(QWidget* parent = nullptr);
};

} // namespace tovrin
