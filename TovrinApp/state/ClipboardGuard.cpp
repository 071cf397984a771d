#include "state/ClipboardGuard.hpp"

#include "platform/Clipboard.hpp"
#include "state/AppClock.hpp"
#include "state/Scheduler.hpp"

#include <QCryptographicHash>

namespace tovrin {
namespace {

QByteArray textHash(std::string_view text) {
    return QCryptographicHash::hash(
        QByteArrayView(text.data(), static_cast<qsizetype>(text.size())),
        QCryptographicHash::Sha256);
}

// Whole seconds left until `deadline`, rounded up: a tick that comes a little
// late still shows the second it stands for.
qint64 secondsLeft(std::chrono::nanoseconds deadline, std::chrono::nanoseconds now) {
    if (now >= deadline) {
        return 0;
    }
    return std::chrono::ceil<std::chrono::seconds>(deadline - now).count();
}

} // namespace

ClipboardGuard::ClipboardGuard(std::shared_ptr<Clipboard> clipboard,
                               std::shared_ptr<Scheduler> scheduler,
                               std::shared_ptr<AppClock> clock, Hooks hooks, QObject* parent)
    : QObject(parent), clipboard_(std::move(clipboard)), scheduler_(std::move(scheduler)),
      clock_(std::move(clock)), hooks_(std::move(hooks)) {}

ClipboardGuard::~ClipboardGuard() = default;

void ClipboardGuard::write(std::string_view text, bool sensitive) {
    clipboard_->writeText(text, sensitive);
    lastCopiedChangeCount_ = clipboard_->changeCount();
    lastCopiedTextHash_ = textHash(text);
}

void ClipboardGuard::setCopiedTarget(std::optional<CopyTarget> target) {
    if (copiedTarget_ == target) {
        return;
    }
    const std::optional<CopyTarget> previous = std::exchange(copiedTarget_, std::move(target));
    emit copiedTargetChanged(previous, copiedTarget_);
}

void ClipboardGuard::showCopiedState(CopyTarget target) {
    setCopiedTarget(target);
    // Never cancelled: a later copy simply leaves a different target for
    // this reset to find, and a copy of the same control again is reset by
    // the first.
    std::erase_if(copiedStateTimers_, [](const auto& timer) { return !timer->isActive(); });
    copiedStateTimers_.push_back(
        scheduler_->after(copiedStateDuration, [this, target = std::move(target)] {
            if (copiedTarget_ == target) {
                setCopiedTarget(std::nullopt);
            }
        }));
}

void ClipboardGuard::copy(std::string_view text, std::optional<CopyTarget> target,
                          std::optional<std::string> label, AutoClear autoClear) {
    const bool sensitive = autoClear == AutoClear::afterDelay;
    write(text, sensitive);
    if (target) {
        showCopiedState(std::move(*target));
    }
    const std::int64_t seconds = hooks_.clearSeconds();
    if (sensitive && seconds > 0) {
        // The deadline runs on boot time, which goes on while the machine
        // sleeps: a copy made before a suspend is cleared on the first tick
        // after it. The timer only paces the banner.
        deadline_ = clock_->sinceBoot() + std::chrono::seconds(seconds);
        banner_.setRemaining(seconds);
        banner_.setStatus(hooks_.l10n().clearsIn(seconds));
        countdownTimer_ = scheduler_->every(tickInterval, [this] { countdownTick(); });
        return;
    }
    if (label) {
        hooks_.showToast(hooks_.l10n().pick("已复制 ", "Copied ") + *label);
    }
}

void ClipboardGuard::copyCommand(std::string_view command, CopyTarget target, std::string toast) {
    // The tool asks for its own approval, so the command is copied plain.
    write(command, false);
    showCopiedState(std::move(target));
    hooks_.showToast(std::move(toast));
}

bool ClipboardGuard::isCountdownRunning() const {
    return countdownTimer_ != nullptr && countdownTimer_->isActive();
}

void ClipboardGuard::countdownTick() {
    if (banner_.remaining() < 1) {
        if (countdownTimer_) {
            countdownTimer_->cancel();
        }
        return;
    }
    const qint64 remaining = secondsLeft(deadline_, clock_->sinceBoot());
    banner_.setRemaining(remaining);
    if (remaining == 0) {
        clearNow();
        return;
    }
    banner_.setStatus(hooks_.l10n().clearsIn(remaining));
}

bool ClipboardGuard::holdsLastCopy() const {
    if (!lastCopiedChangeCount_) {
        return false;
    }
    if (*lastCopiedChangeCount_ == clipboard_->changeCount()) {
        return true;
    }
    // Asked only now: reading another program's clipboard is a round trip to
    // it.
    const auto text = clipboard_->text();
    return lastCopiedTextHash_ && text && textHash(*text) == *lastCopiedTextHash_;
}

void ClipboardGuard::clearNow() {
    // Cancelled, not destroyed: this may run inside the timer's own tick.
    if (countdownTimer_) {
        countdownTimer_->cancel();
    }
    if (!lastCopiedChangeCount_ || holdsLastCopy()) {
        clipboard_->clear();
    }
    lastCopiedChangeCount_.reset();
    lastCopiedTextHash_.reset();
    banner_.setRemaining(0);
    banner_.setStatus("");
}

void ClipboardGuard::clearBeforeQuit() {
    if (isCountdownRunning()) {
        clearNow();
    }
}

} // namespace tovrin
