#pragma once

#include <QAbstractButton>

namespace tovrin {

class MotionAnimation;

// The settings window's switch: a 34 × 19 track with a sliding knob. A click
// emits `clicked`; the owner stores the new value and calls `setOn`.
class SettingsCompactToggle : public QAbstractButton {
    Q_OBJECT

public:
    explicit SettingsCompactToggle(bool isOn = false, QWidget* parent = nullptr);

    bool isOn() const { return isOn_; }
    void setOn(bool on);
    // The knob's offset from the track's centre: -7.5 (off) to +7.5 (on).
    qreal knobOffset() const { return knobOffset_; }
    void finishTransitions();

    QSize sizeHint() const override { return {34, 19}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isOn_;
    qreal knobOffset_;
    MotionAnimation* slide_;
};

} // namespace tovrin
