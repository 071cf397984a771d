#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace tovrin {

struct DesignPalette;

// The 22-pixel ring beside a TOTP code: it empties as the code's period runs
// out, turns orange from 10 s and red from 5 s, and shows the seconds left.
// A change of the seconds sweeps the arc linearly over 0.25 s.
class CountdownRing : public QWidget {
    Q_OBJECT

public:
    static constexpr int size = 22;
    static constexpr qreal lineWidth = 2.2;
    static constexpr int sweepMs = 250;

    enum class Tone { Accent, Orange, Red };

    explicit CountdownRing(QWidget* parent = nullptr);

    int remainingSeconds() const { return remainingSeconds_; }
    int period() const { return period_; }
    void setCountdown(int remainingSeconds, int period);

    // The drawn fraction of the ring (it may still be sweeping towards
    // `progress(remainingSeconds(), period())`).
    qreal displayedProgress() const { return displayedProgress_; }
    void finishTransitions();

    // remaining / period clamped to 0...1, 0 when the period is below 1.
    static qreal progress(int remainingSeconds, int period);
    // Accent above 10 s, orange from 6 to 10 s, red at 5 s and below.
    static Tone tone(int remainingSeconds);
    static QColor ringColor(const DesignPalette& palette, int remainingSeconds);
    static QColor labelColor(const DesignPalette& palette, int remainingSeconds);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int remainingSeconds_ = 0;
    int period_ = 30;
    qreal displayedProgress_ = 0;
    QVariantAnimation* sweep_;
};

} // namespace tovrin
