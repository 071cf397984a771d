// The lock, the unlock prompt and the owner checks with the reveal grace.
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

std::string AppStore::ownerCheckMessage(const DeviceOwnerVerdict& verdict) const {
    const OwnerCheckText text = ownerCheckText(verdict);
    return l10n().pick(text.zh, text.en);
}

void AppStore::setOwnerCheckRefusal(std::optional<DeviceOwnerVerdict> verdict) {
    if (ownerCheckRefusal_ == verdict) {
        return;
    }
    ownerCheckRefusal_ = std::move(verdict);
    emit ownerCheckRefusalChanged(ownerCheckRefusal_);
}

void AppStore::settleOwnerCheck(const DeviceOwnerVerdict& verdict) {
    ++ownerAnswers_;
    if (verdict.approved()) {
        setOwnerCheckRefusal(std::nullopt);
        return;
    }
    // Said where the user asked: both windows show the store's toast, and
    // the lock view keeps the reason while it stands.
    setOwnerCheckRefusal(verdict);
    showToast(ownerCheckMessage(verdict), verdict.outcome == OwnerCheckOutcome::dismissed
                                              ? ToastKind::info
                                              : ToastKind::failure);
}

void AppStore::askDeviceOwner(OwnerCheckPurpose purpose,
                              std::function<void(const DeviceOwnerVerdict&)> done) {
    // The system's dialog takes the focus; without this the panel would take
    // that for a click elsewhere and close under it.
    setAuthPromptOpen(true);
    auto verdict = std::make_shared<DeviceOwnerVerdict>(
        DeviceOwnerVerdict{OwnerCheckOutcome::noPolkitService, {}});
    runInBackground(
        [authenticator = services_.authenticator, purpose, verdict](std::stop_token) {
            if (authenticator) {
                *verdict = authenticator->evaluate(purpose);
            }
        },
        [this, verdict, done = std::move(done)] {
            setAuthPromptOpen(false);
            settleOwnerCheck(*verdict);
            if (done) {
                done(*verdict);
            }
        });
}

void AppStore::checkUnlockAvailability() {
    // Known before the user tries: a lock view that cannot be unlocked says
    // at once what is missing.
    auto availability = std::make_shared<DeviceOwnerAvailability>();
    runInBackground(
        [authenticator = services_.authenticator, availability](std::stop_token) {
            if (authenticator) {
                *availability = authenticator->canEvaluate(OwnerCheckPurpose::unlockPanel);
            } else {
                availability->whyNot = {OwnerCheckOutcome::noPolkitService, {}};
            }
        },
        [this, availability, answersBefore = ownerAnswers_] {
            if (!isLocked_ || ownerAnswers_ != answersBefore) {
                return;
            }
            if (availability->canEvaluate) {
                if (ownerCheckRefusal_ && ownerCheckRefusal_->cannotEvaluate()) {
                    setOwnerCheckRefusal(std::nullopt);
                }
            } else {
                setOwnerCheckRefusal(availability->whyNot);
            }
        });
}

void AppStore::lock() {
    lastRevealAuthAt_.reset();
    ++lockCount_;
    setIsLocked(true);
    checkUnlockAvailability();
}

void AppStore::unlock() {
    // One prompt at a time: pressing Return again while it is up must not
    // queue a second one.
    if (isUnlocking_) {
        return;
    }
    isUnlocking_ = true;
    askDeviceOwner(OwnerCheckPurpose::unlockPanel, [this](const DeviceOwnerVerdict& verdict) {
        isUnlocking_ = false;
        // Unlocking opens no reveal grace.
        if (verdict.approved()) {
            setIsLocked(false);
        }
    });
}

void AppStore::setLockRequired(bool required, std::function<void(bool applied)> done) {
    if (isChangingLock_ || vault_.settings.requireTouchID == required) {
        if (done) {
            done(false);
        }
        return;
    }
    isChangingLock_ = true;
    // Turning the lock on asks the owner once, as an unlock would: a lock
    // that this desktop cannot open must never be set. Turning it off is
    // its own purpose and always asks.
    const OwnerCheckPurpose purpose =
        required ? OwnerCheckPurpose::unlockPanel : OwnerCheckPurpose::disableLock;
    askDeviceOwner(purpose, [this, required,
                             done = std::move(done)](const DeviceOwnerVerdict& verdict) {
        isChangingLock_ = false;
        const bool applied =
            verdict.approved() &&
            changeVault([&](VaultData& vault) { vault.settings.requireTouchID = required; }, false);
        if (done) {
            done(applied);
        }
    });
}

bool AppStore::isRevealGraceOpen() const {
    return lastRevealAuthAt_ &&
           services_.clock->sinceBoot() - *lastRevealAuthAt_ < revealGracePeriod;
}

void AppStore::authenticateForReveal(std::function<void(bool)> done) {
    if (isRevealGraceOpen()) {
        done(true);
        return;
    }
    askDeviceOwner(OwnerCheckPurpose::revealSecret,
                   [this, locksBefore = lockCount_,
                    done = std::move(done)](const DeviceOwnerVerdict& verdict) {
                       // A lock while the prompt was up wins over its answer: the
                       // lock promised that the next reveal asks again.
                       const bool approved = verdict.approved() && lockCount_ == locksBefore;
                       if (approved) {
                           lastRevealAuthAt_ = services_.clock->sinceBoot();
                       }
                       done(approved);
                   });
}

} // namespace tovrin
