/*
 * Shows the card, polls until capture becomes possible and takes the card away again. show()
 * stores the callbacks, puts a new view into the reused panel and starts the poll. The buttons and
 * the poll all end in close(), which drops the poll timer and both callbacks, so code that wants
 * to run a callback must move it out of its member first. The animations delete themselves when
 * stopped and are tracked by QPointer, while a scheduler timer hides the panel after the fade.
 */
#include "shell/PermissionDragHelper/PermissionDragHelperController.hpp"

#include "shell/PermissionDragHelper/PermissionDragHelperPanel.hpp"
#include "shell/PermissionDragHelper/PermissionDragHelperView.hpp"
#include "shell/ScreenRecordingRelaunchGuard.hpp"
#include "state/QtScheduler.hpp"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScreen>
#include <cmath>
#include <unistd.h>

namespace tovrin {
namespace {

using Availability = ScreenCaptureAccess::Availability;

QString pick(bool isEnglish, const char* chinese, const char* english) {
    return QString::fromUtf8(isEnglish ? english : chinese);
}

QString reasonText(Availability availability, bool isEnglish) {
    switch (availability) {
    case Availability::noScreenshotPortal:
        return pick(isEnglish, "此桌面没有截屏门户（xdg-desktop-portal），请改用剪贴板",
                    "No screenshot portal on this desktop; use the clipboard");
    case Availability::noDisplay:
        return pick(isEnglish, "当前会话没有可截取的屏幕，请改用剪贴板",
                    "This session has no screen to capture; use the clipboard");
    // The state is read again for the card, so it may have turned to granted since the scan
    // failed; the text after the switch covers that.
    case Availability::granted:
        break;
    }
    return pick(isEnglish, "现在可以截取屏幕了", "The screen can be captured now");
}

int rounded(double value) {
    return static_cast<int>(std::lround(value));
}

} // namespace

PermissionDragHelperView::Texts
PermissionDragHelperController::cardTexts(ScreenCaptureAccess::Availability availability,
                                          bool isEnglish) {
    return {pick(isEnglish, "无法截取屏幕", "Screen capture unavailable"),
            pick(isEnglish, "从剪贴板识别", "From Clipboard"), reasonText(availability, isEnglish)};
}

PermissionDragHelperController& PermissionDragHelperController::shared() {
    static QtScheduler scheduler;
    // Never deleted, so the panel is not destroyed along with the static objects at exit, when the
    // QApplication may already be gone.
    static auto* controller = new PermissionDragHelperController(
        {&ScreenCaptureAccess::availability, &scheduler, systemNow,
         &ScreenRecordingRelaunchGuard::shared(), ::getuid()});
    return *controller;
}

PermissionDragHelperController::PermissionDragHelperController(Environment environment)
    : environment_(std::move(environment)) {}

// Defined here because the header only declares the panel and timer types, and unique_ptr needs
// them complete to delete them.
PermissionDragHelperController::~PermissionDragHelperController() = default;

bool PermissionDragHelperController::isGranted() const {
    return environment_.availability() == Availability::granted;
}

void PermissionDragHelperController::show(bool isEnglish, bool resetPermission,
                                          std::function<void()> onPermissionGranted,
                                          std::function<void()> onScanClipboard) {
    // A second show() replaces the callbacks of the first, which are then never called.
    onPermissionGranted_ = std::move(onPermissionGranted);
    onScanClipboard_ = std::move(onScanClipboard);
    environment_.guard->noteSettingsOpened();
    // A program outside an application bundle has no permission record to
    // reset and nothing to relaunch: the resume marker is all that remains,
    // for a process that might start during the moment a reset would take.
    if (resetPermission && !isGranted()) {
        const QUuid token = QUuid::createUuid();
        // Ties the clearing below to this call. If a later show() has written a newer marker, a
        // callback from the older timer finds another token and leaves that marker alone.
        resumeMarkerClearToken_ = token;
        ScreenRecordingRelaunchGuard::writeResumeMarker(environment_.now(), std::nullopt,
                                                        environment_.uid);
        // close() does not touch this timer, so the marker is cleared after 1500 ms even when the
        // card goes away sooner.
        resumeMarkerTimer_ = environment_.scheduler->after(resumeMarkerLifetime, [this, token] {
            if (resumeMarkerClearToken_ == token) {
                ScreenRecordingRelaunchGuard::clearResumeMarker(std::nullopt, environment_.uid);
            }
        });
    }
    // Only a change from not granted to granted counts. If capture is already possible now, the
    // poll never runs the callback and the card stays until it is closed.
    startedWithPermissionGranted_ = isGranted();
    presentPanel(isEnglish);
    // Started after the panel is shown, because a tick that finds it hidden closes the helper. The
    // assignment also replaces the poll of an earlier show().
    pollTimer_ = environment_.scheduler->every(pollInterval, [this] { pollTick(); });
}

void PermissionDragHelperController::presentPanel(bool isEnglish) {
    if (!panel_) {
        panel_ = std::make_unique<PermissionDragHelperPanel>();
    }
    // The panel may still be fading out from an earlier close. Shown again 100 ms into that fade,
    // the card would be hidden 60 ms later if this timer were left running.
    fadeTimer_.reset();
    if (fade_) {
        fade_->stop();
    }
    const PermissionDragHelperView::Texts texts = cardTexts(environment_.availability(), isEnglish);
    // The view takes its texts only when constructed, so each show() needs a new one. The old one
    // goes first because view() searches the panel by type and could otherwise find it. On the
    // first show there is none, and deleting null does nothing.
    delete view();
    auto* view = new PermissionDragHelperView(
        texts, [this] { close(true); },
        [this] {
            // Taken out before close() empties the member, and run after it, so the scan starts
            // once the card is on its way out.
            std::function<void()> scan = std::move(onScanClipboard_);
            close(true);
            if (scan) {
                scan();
            }
        },
        panel_.get());
    // Qt does not show a child added to a window that is already visible, as the panel is when it
    // is reused during a fade.
    view->show();
    panel_->resize(PermissionDragHelperView::panelSize);
    // Needs the size set above, and enter() takes the position set here as the place to rise to.
    positionPanel();
    enter();
}

// The card rises 6 px into place while it fades in, so that it is noticed
// without jumping at the user.
void PermissionDragHelperController::enter() {
    // An entrance still running would keep writing the position and opacity that are set below.
    if (entrance_) {
        entrance_->stop();
    }
    const QPoint placed = panel_->pos();
    panel_->setWindowOpacity(0);
    panel_->move(placed + QPoint(0, 6));
    panel_->show();

    QEasingCurve curve(QEasingCurve::BezierSpline);
    // Both control points have y = 1, so most of the way is covered early and the card settles
    // slowly.
    curve.addCubicBezierSegment(QPointF(0.22, 1.0), QPointF(0.36, 1.0), QPointF(1, 1));
    auto* group = new QParallelAnimationGroup(panel_.get());
    for (const auto& [property, target] :
         {std::pair<QByteArray, QVariant>{"windowOpacity", 1.0}, {"pos", placed}}) {
        auto* animation = new QPropertyAnimation(panel_.get(), property, group);
        animation->setDuration(static_cast<int>(entranceDuration.count()));
        // With no start value, the animation begins at the property's current value: opacity 0 and
        // a position 6 px low, as set before show(). For a resting y of 586 it runs from 592 to
        // 586.
        animation->setEndValue(target);
        animation->setEasingCurve(curve);
        group->addAnimation(animation);
    }
    entrance_ = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

PermissionDragHelperView* PermissionDragHelperController::view() const {
    return panel_ ? panel_->findChild<PermissionDragHelperView*>() : nullptr;
}

// Low in the middle of the screen, where a notice is looked for.
void PermissionDragHelperController::positionPanel() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect visible = screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900);
    // QRect::center() is rounded down to whole pixels. On a screen 1440 wide it gives 719, and 719
    // + 0.5 - 198 = 521.5 rounds to 522, which centres the 396 px panel exactly.
    const int x = rounded(visible.center().x() + 0.5 - panel_->width() * 0.5);
    // Subtracting 20, the view's transparent margin, makes the 22% apply to the visible card. With
    // a height of 900 this is 178, so the panel's top is 899 + 1 - 178 - 136 = 586 and the card
    // ends 198 px above the bottom. The + 1 is needed because QRect::bottom() is the last row
    // inside.
    const int fromBottom = rounded(visible.height() * 0.22 - 20);
    panel_->move(x, visible.bottom() + 1 - fromBottom - panel_->height());
}

void PermissionDragHelperController::pollTick() {
    // The panel can be hidden without close(); this then stops the poll and drops the callbacks.
    if (!isVisible()) {
        close(false);
        return;
    }
    if (!startedWithPermissionGranted_ && isGranted()) {
        // Moved out because close() empties the member, and called last so that a callback which
        // calls show() again is not undone by close().
        std::function<void()> granted = std::move(onPermissionGranted_);
        close(true);
        if (granted) {
            granted();
        }
    }
}

bool PermissionDragHelperController::isVisible() const {
    return panel_ && panel_->isVisible();
}

void PermissionDragHelperController::close(bool animated) {
    // Done before the visibility check, so the poll and the callbacks go even when the panel is
    // already hidden.
    pollTimer_.reset();
    onPermissionGranted_ = nullptr;
    onScanClipboard_ = nullptr;
    if (!isVisible()) {
        return;
    }
    if (entrance_) {
        // The entrance animates the opacity too and would work against the fade.
        entrance_->stop();
    }
    if (!animated) {
        fadeTimer_.reset();
        panel_->hide();
        panel_->setWindowOpacity(1);
        return;
    }
    fade_ = new QPropertyAnimation(panel_.get(), "windowOpacity", panel_.get());
    fade_->setDuration(static_cast<int>(fadeDuration.count()));
    // No start value here either: a card closed during its entrance fades from the opacity it has
    // reached.
    fade_->setEndValue(0.0);
    fade_->start(QAbstractAnimation::DeleteWhenStopped);
    // Kept as a member so that a new show() can cancel the hiding. Full opacity is restored only
    // once the panel is hidden, or the card would flash.
    fadeTimer_ = environment_.scheduler->after(fadeDuration, [this] {
        panel_->hide();
        panel_->setWindowOpacity(1);
    });
}

} // namespace tovrin
