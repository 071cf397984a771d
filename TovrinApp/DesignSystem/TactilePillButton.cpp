/*
 * Builds the press response from the class's two constants and a short ease-out, and hands it to
 * ScaledButton when the base is constructed.
 */
#include "DesignSystem/TactilePillButton.hpp"

namespace tovrin {

namespace {

ScaledButton::Response tactileResponse() {
    ScaledButton::Response response;
    response.pressedScale = TactilePillButton::scaleWhenPressed;
    response.pressedOpacity = TactilePillButton::opacityWhenPressed;
    response.press = Motion::easeOut(90);
    return response;
}

} // namespace

TactilePillButton::TactilePillButton(QWidget* parent)
    : ScaledButton(tactileResponse(), 0, parent) {}

} // namespace tovrin
