#include "settings/SettingsPressButtonStyle.hpp"

#include <QEvent>

namespace tovrin {

namespace {

ScaledButton::Response pressResponse(int hoverFadeMs) {
    ScaledButton::Response response;
    response.pressedScale = SettingsPressButtonStyle::kPressedScale;
    response.pressedOpacity = SettingsPressButtonStyle::kPressedOpacity;
    response.press = Motion::easeOut(90);
    response.hoverFade = Motion::easeOut(hoverFadeMs);
    return response;
}

} // namespace

SettingsPressButtonStyle::SettingsPressButtonStyle(int hoverFadeMs, QWidget* parent)
    : ScaledButton(pressResponse(hoverFadeMs), 0, parent) {
    setCursor(Qt::PointingHandCursor);
}

void SettingsPressButtonStyle::setTitle(const QString& title) {
    if (title == text()) {
        return;
    }
    setText(title);
    setAccessibleName(title);
    updateGeometry();
    update();
}

void SettingsPressButtonStyle::changeEvent(QEvent* event) {
    ScaledButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
}

} // namespace tovrin
