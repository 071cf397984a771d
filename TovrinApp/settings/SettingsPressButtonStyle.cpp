/*
 * Sets up the press and hover response for the base button and runs the selection animation that
 * subclasses draw from. moveSelection() starts it, each new value is stored in selectionProgress_
 * and causes a repaint, and the subclass reads that progress while painting.
 */
#include "settings/SettingsPressButtonStyle.hpp"

#include "DesignSystem/MotionAnimation.hpp"

#include <QEvent>

namespace tovrin {

namespace {

ScaledButton::Response pressResponse(int hoverFadeMs) {
    ScaledButton::Response response;
    response.pressedScale = SettingsPressButtonStyle::scaleWhenPressed;
    response.pressedOpacity = SettingsPressButtonStyle::opacityWhenPressed;
    response.press = Motion::easeOut(90);
    response.hoverFade = Motion::easeOut(hoverFadeMs);
    return response;
}

} // namespace

SettingsPressButtonStyle::SettingsPressButtonStyle(int hoverFadeMs, QWidget* parent)
    : ScaledButton(pressResponse(hoverFadeMs), 0, parent), selection_(new MotionAnimation(this)) {
    setCursor(Qt::PointingHandCursor);
    // Connected before any subclass constructor runs, so a selection set there is already
    // recorded.
    connect(selection_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        selectionProgress_ = value.toReal();
        update();
    });
}

void SettingsPressButtonStyle::moveSelection(bool selected, const Motion& motion) {
    // Starts from the progress reached so far: a pill deselected at 0.4 goes back from 0.4 without
    // jumping to 1 first.
    selection_->animate(selectionProgress_, selected ? 1.0 : 0.0,
                        isVisible() ? motion : Motion::instant());
}

void SettingsPressButtonStyle::finishTransitions() {
    ScaledButton::finishTransitions();
    selection_->finish();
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
        // Subclasses read the enabled state while painting, for the highlight and the dimming.
        update();
    }
}

} // namespace tovrin
