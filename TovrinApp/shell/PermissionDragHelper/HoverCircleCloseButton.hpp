#pragma once

#include "shell/PermissionDragHelper/HoverPillActionButton.hpp"

namespace tovrin {

// The card's round close button with an "xmark" glyph.
class HoverCircleCloseButton : public HoverPillActionButton {
    Q_OBJECT

public:
    explicit HoverCircleCloseButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tovrin
