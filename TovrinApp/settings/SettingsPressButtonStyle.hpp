#pragma once

#include "DesignSystem/ScaledButton.hpp"

namespace tovrin {

// The press feedback shared by every button of the settings window: the face
// shrinks to 0.96 and dims to 0.86 while held down, eased out over 0.09 s;
// hovering does not scale it. Subclasses draw the face; `hoverFadeMs` is how
// long their hover colours take to follow the pointer (0 = at once).
class SettingsPressButtonStyle : public ScaledButton {
    Q_OBJECT

public:
    static constexpr qreal scaleWhenPressed = 0.96;
    static constexpr qreal opacityWhenPressed = 0.86;
    // Disabled pills and inline buttons are drawn at this opacity.
    static constexpr qreal disabledOpacity = 0.45;

    QString title() const { return text(); }
    // 0 for the unselected look, 1 for the selected one, in between while a
    // change of selection moves (a spring may pass 1 on the way).
    qreal selectionProgress() const { return selectionProgress_; }
    void finishTransitions() override;
    // Sets the text and the accessible name; a new text is measured again.
    void setTitle(const QString& title);

protected:
    explicit SettingsPressButtonStyle(int hoverFadeMs, QWidget* parent = nullptr);

    // The hover highlight: hovered and enabled, faded in and out.
    qreal highlight() const { return isEnabled() ? hoverProgress() : 0; }
    // Moves the selection look towards `selected`; at once while hidden.
    void moveSelection(bool selected, const Motion& motion);
    void changeEvent(QEvent* event) override;

private:
    qreal selectionProgress_ = 0;
    MotionAnimation* selection_;
};

} // namespace tovrin
