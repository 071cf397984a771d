// The lock, the unlock prompt and the reveal prompt with its grace period.
// The device owner is asked off the GUI thread: the system's prompt blocks
// its caller until the owner answers.
#include "state/AppStore.hpp"

namespace tovrin {

void AppStore::setAuthPromptOpen(bool open) {
    // Two prompts may be up at once (two reveals); the panel may close on
    // its own again only when the last one has been answered.
    openAuthPrompts_ += open ? 1 : -1;
    if (onRequestSuppressAutoDismiss && (open || openAuthPrompts_ == 0)) {
        onRequestSuppressAutoDismiss(open);
    }
}

void AppStore::evaluateDeviceOwner(std::string reason,
                                   std::function<void(DeviceOwnerVerdict)> done) {
    // The system's dialog takes the focus; without this the panel would take
    // that for a click elsewhere and close under it.
    setAuthPromptOpen(true);
    auto verdict = std::make_shared<DeviceOwnerVerdict>(
        DeviceOwnerVerdict{DeviceOwnerVerdict::Outcome::unavailable, std::nullopt});
    runInBackground(
        [authenticator = services_.authenticator, reason = std::move(reason),
         verdict](std::stop_token) {
            if (authenticator) {
                *verdict = authenticator->evaluate(reason);
            }
        },
        [this, verdict, done = std::move(done)] {
            setAuthPromptOpen(false);
            done(*verdict);
        });
}

void AppStore::lock() {
    lastRevealAuthAt_.reset();
    ++lockCount_;
    setIsLocked(true);
}

void AppStore::unlock() {
    // One prompt at a time: pressing Return again while it is up must not
    // queue a second one.
    if (isUnlocking_) {
        return;
    }
    isUnlocking_ = true;
    evaluateDeviceOwner(
        l10n().pick("解锁 Tovrin", "Unlock Tovrin"), [this](const DeviceOwnerVerdict& verdict) {
            isUnlocking_ = false;
            // Unlocking opens no reveal grace.
            if (verdict.outcome == DeviceOwnerVerdict::Outcome::approved) {
                setIsLocked(false);
            } else {
                showToast(l10n().pick("验证未通过", "Authentication failed"), ToastKind::failure);
            }
        });
}

bool AppStore::isRevealGraceOpen() const {
    return lastRevealAuthAt_ &&
           services_.clock->sinceBoot() - *lastRevealAuthAt_ < revealGracePeriod;
}

void AppStore::authenticateForReveal(std::string reason, std::function<void(bool)> done) {
    if (isRevealGraceOpen()) {
        done(true);
        return;
    }
    evaluateDeviceOwner(std::move(reason), [this, locksBefore = lockCount_, done = std::move(done)](
                                               const DeviceOwnerVerdict& verdict) {
        // A lock while the prompt was up wins over its answer: the lock
        // promised that the next reveal asks again.
        const bool approved =
            verdict.outcome == DeviceOwnerVerdict::Outcome::approved && lockCount_ == locksBefore;
        if (approved) {
            lastRevealAuthAt_ = services_.clock->sinceBoot();
        }
        done(approved);
    });
}

} // namespace tovrin
