#pragma once

#include "platform/CompositorWatch.hpp"
#include "platform/GlobalClickMonitor.hpp"
#include "shell/PanelDismissRules.hpp"

#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QMouseEvent;
class QVariantAnimation;
class QPropertyAnimation;

namespace tovrin {

class ReducedMotion;

// The window that carries the panel: frameless, translucent, above other
// windows, out of the taskbar. Its content fills it and draws a card inside
// a transparent margin (room for the card's shadow); the window opens under or over the
// tray icon, and closes itself when the user turns elsewhere: a click outside
// it, Escape, the loss of the focus, another program becoming active, unless
// `suppressAutoDismiss` is set.
//
// Without a compositing manager the margin would paint black, so the window
// is then the card alone, in the card's place, its corners cut by a window
// shape; it follows the compositor as it starts and stops.
class FloatingOtpPanel : public QWidget {
    Q_OBJECT

public:
    // Monotonic seconds; tests pass their own.
    using Clock = std::function<double()>;

    // Without `compositor`, the display composites.
    FloatingOtpPanel(QWidget* content, QSize cardSize, std::unique_ptr<GlobalClickMonitor> clicks,
                     Clock clock = {}, std::unique_ptr<CompositorWatch> compositor = {});
    ~FloatingOtpPanel() override;

    // Called at the end of every dismissal.
    std::function<void()> onDismiss;
    // Replaces the default Escape action (dismiss).
    std::function<void()> onEscapePressed;
    // Gets every key press first; true means it was used.
    std::function<bool(QKeyEvent&)> onKeyDown;
    // True exempts a screen point outside the card from the outside-click and
    // focus-loss rules.
    std::function<bool(QPoint)> shouldIgnoreOutsideClick;

    bool suppressAutoDismiss() const { return suppressAutoDismiss_; }
    void setSuppressAutoDismiss(bool suppress) { suppressAutoDismiss_ = suppress; }

    bool isActivelyShown() const { return shown_; }
    QWidget* content() const { return content_; }

    // Shows (or, when shown, moves) the panel for a card of `cardSize` at
    // `anchor`; without one, in the top-right corner.
    void show(std::optional<QRect> anchor, QSize cardSize);
    // Closes the panel, also while `suppressAutoDismiss` is set.
    void dismiss();
    // Does the work of a first show ahead of time, without showing anything.
    void prewarm();

    // How far above its resting place the window starts its entrance.
    static constexpr double entranceStartLift = 5;

    // Where the card rests, also while the entrance still lifts the window.
    QRect cardRectOnScreen() const;
    QRect cardRectInWindow() const;
    // True while the window is the card alone (no compositor).
    bool isCardOnly() const { return cardOnly_; }
    // True while the window moves and fades into place.
    bool isEntering() const;

    // Applies the dismissal rules to `trigger` with the pointer at `pointer`.
    void handle(PanelTrigger trigger, QPoint pointer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PanelSituation situation(QPoint pointer) const;
    void startEntrance();
    void stopEntrance();
    // Puts the window `lift` above its resting place.
    void liftBy(double lift);
    void installMonitors();
    void removeMonitors();
    void releaseDrawingMemory();
    bool handleKey(QKeyEvent& event);
    bool handleMarginPress(QWidget& widget, const QMouseEvent& event);
    void followCompositor(bool compositing);
    QRect windowFrameFor(const QRect& cardOnScreen) const;
    void placeContent();

    QWidget* content_;
    std::unique_ptr<GlobalClickMonitor> clicks_;
    Clock clock_;
    std::unique_ptr<CompositorWatch> compositor_;
    bool cardOnly_ = false;
    ReducedMotion* reducedMotion_;
    bool shown_ = false;
    bool suppressAutoDismiss_ = false;
    bool monitoring_ = false;
    double shownAt_ = 0;
    // How many pixels above its resting place the window is now.
    int lift_ = 0;
    QVariantAnimation* entranceMotion_;
    QPropertyAnimation* entranceFade_;
    QMetaObject::Connection applicationStateWatch_;
};

} // namespace tovrin
