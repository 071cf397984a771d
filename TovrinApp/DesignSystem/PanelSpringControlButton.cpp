#include "DesignSystem/PanelSpringControlButton.hpp"

namespace tovrin {

namespace {

ScaledButton::Response springResponse() {
    ScaledButton::Response response;
    response.pressedScale = PanelSpringControlButton::scaleWhenPressed;
    response.hoveredScale = PanelSpringControlButton::scaleWhenHovered;
    response.pressedOpacity = PanelSpringControlButton::opacityWhenPressed;
    response.hover = Motion::spring(0.2, 0.76);
    response.press = Motion::spring(0.16, 0.78);
    return response;
}

} // namespace

// One pixel around the face leaves room for the 4 % hover growth of faces up
// to 50 pixels.
PanelSpringControlButton::PanelSpringControlButton(QWidget* parent)
    : ScaledButton(springResponse(), 1, parent) {}

} // namespace tovrin
