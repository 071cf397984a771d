// Copies to the clipboard: sensitive marking, the rows' copied state, and
// the auto-clear countdown that empties the clipboard unless something else
// was copied since.
#include "state/AppStore.hpp"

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

void AppStore::writeClipboard(std::string_view text, bool sensitive) {
    services_.clipboard->writeText(text, sensitive);
    lastCopiedChangeCount_ = services_.clipboard->changeCount();
    lastCopiedTextHash_ = textHash(text);
}

void AppStore::showCopiedState(std::string id) {
    setCopiedId(id);
    // Never cancelled: a later copy simply leaves a different id for this
    // reset to find, and a copy of the same row again is reset by the first.
    std::erase_if(copiedStateTimers_, [](const auto& timer) { return !timer->isActive(); });
    copiedStateTimers_.push_back(
        services_.scheduler->after(copiedStateDuration, [this, id = std::move(id)] {
            if (copiedId_ == id) {
                setCopiedId(std::nullopt);
            }
        }));
}

void AppStore::copyToClipboard(std::string_view text, std::optional<std::string> copiedId,
                               std::optional<std::string> label, bool autoClear) {
    writeClipboard(text, autoClear);
    if (copiedId) {
        showCopiedState(std::move(*copiedId));
    }
    const std::int64_t seconds = vault_.settings.clipboardClearSeconds;
    if (autoClear && seconds > 0) {
        // The deadline runs on boot time, which goes on while the machine
        // sleeps: a copy made before a suspend is cleared on the first tick
        // after it. The timer only paces the banner.
        clipboardDeadline_ = services_.clock->sinceBoot() + std::chrono::seconds(seconds);
        clipboard_.setRemaining(seconds);
        clipboard_.setStatus(l10n().clearsIn(seconds));
        clipboardTimer_ =
            services_.scheduler->every(clipboardTickInterval, [this] { clipboardCountdownTick(); });
        return;
    }
    if (label) {
        showToast(l10n().pick("已复制 ", "Copied ") + *label, ToastKind::success);
    }
}

bool AppStore::isClipboardCountdownRunning() const {
    return clipboardTimer_ != nullptr && clipboardTimer_->isActive();
}

void AppStore::clipboardCountdownTick() {
    if (clipboard_.remaining() < 1) {
        if (clipboardTimer_) {
            clipboardTimer_->cancel();
        }
        return;
    }
    const qint64 remaining = secondsLeft(clipboardDeadline_, services_.clock->sinceBoot());
    clipboard_.setRemaining(remaining);
    if (remaining == 0) {
        clearClipboardNow();
        return;
    }
    clipboard_.setStatus(l10n().clearsIn(remaining));
}

bool AppStore::clipboardHoldsLastCopy() const {
    if (!lastCopiedChangeCount_) {
        return false;
    }
    if (*lastCopiedChangeCount_ == services_.clipboard->changeCount()) {
        return true;
    }
    // Asked only now: reading another program's clipboard is a round trip to
    // it.
    const auto text = services_.clipboard->text();
    return lastCopiedTextHash_ && text && textHash(*text) == *lastCopiedTextHash_;
}

void AppStore::clearClipboardNow() {
    // Cancelled, not destroyed: this may run inside the timer's own tick.
    if (clipboardTimer_) {
        clipboardTimer_->cancel();
    }
    if (!lastCopiedChangeCount_ || clipboardHoldsLastCopy()) {
        services_.clipboard->clear();
    }
    lastCopiedChangeCount_.reset();
    lastCopiedTextHash_.reset();
    clipboard_.setRemaining(0);
    clipboard_.setStatus("");
}

void AppStore::clearPendingClipboardBeforeQuit() {
    if (isClipboardCountdownRunning()) {
        clearClipboardNow();
    }
}

void AppStore::copyAiCommand(const std::string& command, std::string copiedId,
                             std::string_view toast) {
    // Not a secret: the command names an item, and the tool asks for its
    // own approval. No countdown starts and a running one goes on, now
    // clearing this command.
    writeClipboard(command, false);
    showCopiedState(std::move(copiedId));
    showToast(std::string(toast), ToastKind::success);
}

void AppStore::copyTotpAiCommand(const TotpItem& item) {
    copyAiCommand(item.cliCommand(), "totp-cmd-" + item.id, l10n().copiedAICommand());
}

void AppStore::copySecretAiCommand(const SecretItem& item) {
    const L10n text = l10n();
    copyAiCommand(item.cliCommand(), "sec-cmd-" + item.id,
                  item.aiPolicy == AiAccessPolicy::deny ? text.copiedAIDenied()
                                                        : text.copiedAICommand());
}

} // namespace tovrin
