#pragma once

#include "core/base/Date.hpp"
#include "platform/ScreenCaptureAccess.hpp"
#include "shell/PermissionDragHelper/PermissionDragHelperView.hpp"
#include "state/ScreenRecordingHelperPresenter.hpp"

#include <QPointer>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

class QAbstractAnimation;
class QPropertyAnimation;

namespace tovrin {

class PermissionDragHelperPanel;
class PermissionDragHelperView;
class ScheduledTimer;
class Scheduler;
class ScreenRecordingRelaunchGuard;

// The small card shown when a screen scan cannot capture the screen. It says
// why in one line and offers the clipboard instead. While it is shown a poll
// watches the desktop: once capture becomes possible (a screenshot portal
// has started, say) the card closes and the scan the user wanted runs.
// Linux has no settings window in which capture is granted, so the card has
// no window to follow and no application to drag anywhere; it stays where it
// was placed until the user or the poll closes it.
class PermissionDragHelperController final : public ScreenRecordingHelperPresenter {
public:
    struct Environment {
        std::function<ScreenCaptureAccess::Availability()> availability;
        Scheduler* scheduler;
        std::function<Date()> now;
        ScreenRecordingRelaunchGuard* guard;
        uid_t uid;
    };

    static constexpr std::chrono::milliseconds pollInterval{350};
    static constexpr std::chrono::milliseconds resumeMarkerLifetime{1500};
    static constexpr std::chrono::milliseconds fadeDuration{160};
    static constexpr std::chrono::milliseconds entranceDuration{180};

    // The program's one helper, on the real desktop, made on first use.
    static PermissionDragHelperController& shared();

    explicit PermissionDragHelperController(Environment environment);
    ~PermissionDragHelperController() override;

    void show(bool isEnglish, bool resetPermission, std::function<void()> onPermissionGranted,
              std::function<void()> onScanClipboard) override;
    bool isVisible() const;
    void close(bool animated);

    // The card's texts for this desktop's state, in one language.
    static PermissionDragHelperView::Texts cardTexts(ScreenCaptureAccess::Availability availability,
                                                     bool isEnglish);

    // For tests and renders.
    PermissionDragHelperPanel* panel() const { return panel_.get(); }
    PermissionDragHelperView* view() const;
    bool startedWithPermissionGranted() const { return startedWithPermissionGranted_; }

private:
    bool isGranted() const;
    void presentPanel(bool isEnglish);
    void positionPanel();
    void enter();
    void pollTick();

    Environment environment_;
    std::unique_ptr<PermissionDragHelperPanel> panel_;
    std::unique_ptr<ScheduledTimer> pollTimer_;
    std::unique_ptr<ScheduledTimer> fadeTimer_;
    std::unique_ptr<ScheduledTimer> resumeMarkerTimer_;
    std::function<void()> onPermissionGranted_;
    std::function<void()> onScanClipboard_;
    bool startedWithPermissionGranted_ = false;
    std::optional<QUuid> resumeMarkerClearToken_;
    QPointer<QPropertyAnimation> fade_;
    QPointer<QAbstractAnimation> entrance_;
};

} // namespace tovrin
