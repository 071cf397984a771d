#pragma once

#include "core/text/L10n.hpp"
#include "state/ClipboardBannerState.hpp"
#include "state/CopyTarget.hpp"

#include <QByteArray>
#include <QObject>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin {

class AppClock;
class Clipboard;
class ScheduledTimer;
class Scheduler;

// Everything the application puts on the clipboard goes through here: the
// sensitive marking, the copied state of the row a copy came from, and the
// auto-clear countdown that empties the clipboard unless something else was
// copied since. The footer's banner is its published part.
class ClipboardGuard final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds copiedStateDuration{1'300};
    static constexpr std::chrono::milliseconds tickInterval{1'000};

    // What the guard asks of its owner at the moment of a copy: the clear
    // delay the settings ask for (0: none), the interface's language, and a
    // toast to show.
    struct Hooks {
        std::function<std::int64_t()> clearSeconds;
        std::function<L10n()> l10n;
        std::function<void(std::string message)> showToast;
    };

    ClipboardGuard(std::shared_ptr<Clipboard> clipboard, std::shared_ptr<Scheduler> scheduler,
                   std::shared_ptr<AppClock> clock, Hooks hooks, QObject* parent = nullptr);
    ~ClipboardGuard() override;

    ClipboardBannerState& banner() { return banner_; }
    const ClipboardBannerState& banner() const { return banner_; }

    // Puts `text` on the clipboard. With AutoClear::afterDelay the copy is
    // marked sensitive and, when the settings ask for a delay, cleared after
    // it; otherwise a given `label` shows in a toast. `target` names what
    // shows its copied state for 1.3 s.
    void copy(std::string_view text, std::optional<CopyTarget> target,
              std::optional<std::string> label, AutoClear autoClear);
    // A command that names an item for a command-line tool. Not a secret:
    // no countdown starts and a running one goes on, now clearing this.
    void copyCommand(std::string_view command, CopyTarget target, std::string toast);

    // What shows its copied state now; none after 1.3 s.
    const std::optional<CopyTarget>& copiedTarget() const { return copiedTarget_; }
    bool isCopied(const CopyTarget& target) const { return copiedTarget_ == target; }
    // Shows `target` copied for 1.3 s without touching the clipboard (the
    // gallery's stills).
    void showCopiedState(CopyTarget target);

    // One second of the countdown.
    void countdownTick();
    // Ends the countdown and clears the clipboard when it still holds what
    // the guard wrote last (or when it wrote nothing since the last clear).
    void clearNow();
    // When a countdown is running: clears at once if the clipboard still
    // holds the last copy. A copy must not outlive the program that promised
    // to clear it.
    void clearBeforeQuit();
    bool isCountdownRunning() const;
    const std::optional<std::uint64_t>& lastCopiedChangeCount() const {
        return lastCopiedChangeCount_;
    }

signals:
    // The copied state moved from `previous` to `current`: only the rows
    // of these two show a change.
    void copiedTargetChanged(const std::optional<tovrin::CopyTarget>& previous,
                             const std::optional<tovrin::CopyTarget>& current);

private:
    void write(std::string_view text, bool sensitive);
    void setCopiedTarget(std::optional<CopyTarget> target);
    bool holdsLastCopy() const;

    std::shared_ptr<Clipboard> clipboard_;
    std::shared_ptr<Scheduler> scheduler_;
    std::shared_ptr<AppClock> clock_;
    Hooks hooks_;
    ClipboardBannerState banner_;

    std::optional<CopyTarget> copiedTarget_;
    std::optional<std::uint64_t> lastCopiedChangeCount_;
    // SHA-256 of the last copy: a clipboard manager that takes the content
    // over moves the count without changing the text, and the text itself
    // is not kept.
    std::optional<QByteArray> lastCopiedTextHash_;
    std::unique_ptr<ScheduledTimer> countdownTimer_;
    std::chrono::nanoseconds deadline_{};
    // Each copy's reset of its copied state runs to its end; see showCopiedState.
    std::vector<std::unique_ptr<ScheduledTimer>> copiedStateTimers_;
};

} // namespace tovrin
