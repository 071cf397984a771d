#include "state/RevealGate.hpp"

#include "state/AppClock.hpp"
#include "state/Scheduler.hpp"
#include "state/WhileAlive.hpp"

#include <QMetaObject>
#include <vector>

namespace tovrin {

RevealGate::RevealGate(std::shared_ptr<DeviceOwnerAuthenticator> authenticator,
                       std::shared_ptr<AppClock> clock, std::shared_ptr<Scheduler> scheduler,
                       Hooks hooks, QObject* parent)
    : QObject(parent), authenticator_(std::move(authenticator)), clock_(std::move(clock)),
      scheduler_(std::move(scheduler)), hooks_(std::move(hooks)) {}

RevealGate::~RevealGate() = default;

void RevealGate::setAuthPromptOpen(bool open) {
    // Two prompts may be up at once (two reveals); the panel may close on
    // its own again only when the last one has been answered.
    openAuthPrompts_ += open ? 1 : -1;
    if (hooks_.suppressAutoDismiss && (open || openAuthPrompts_ == 0)) {
        hooks_.suppressAutoDismiss(open);
    }
}

std::string RevealGate::ownerCheckMessage(const DeviceOwnerVerdict& verdict) const {
    const OwnerCheckText text = ownerCheckText(verdict);
    return hooks_.l10n().pick(text.zh, text.en);
}

void RevealGate::setOwnerCheckRefusal(std::optional<DeviceOwnerVerdict> verdict) {
    if (ownerCheckRefusal_ == verdict) {
        return;
    }
    ownerCheckRefusal_ = std::move(verdict);
    emit ownerCheckRefusalChanged(ownerCheckRefusal_);
}

void RevealGate::settleOwnerCheck(const DeviceOwnerVerdict& verdict) {
    ++ownerAnswers_;
    if (verdict.approved()) {
        setOwnerCheckRefusal(std::nullopt);
        return;
    }
    // Said where the user asked: both windows show the store's toast, and
    // the lock view keeps the reason while it stands.
    setOwnerCheckRefusal(verdict);
    hooks_.showToast(ownerCheckMessage(verdict), verdict.outcome == OwnerCheckOutcome::dismissed
                                                     ? ToastKind::info
                                                     : ToastKind::failure);
}

void RevealGate::askDeviceOwner(OwnerCheckPurpose purpose,
                                std::function<void(const DeviceOwnerVerdict&)> done) {
    // The system's dialog takes the focus; without this the panel would take
    // that for a click elsewhere and close under it.
    setAuthPromptOpen(true);
    auto verdict = std::make_shared<DeviceOwnerVerdict>(
        DeviceOwnerVerdict{OwnerCheckOutcome::noPolkitService, {}});
    hooks_.runInBackground(
        [authenticator = authenticator_, purpose, verdict](std::stop_token) {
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

void RevealGate::checkUnlockAvailability() {
    auto availability = std::make_shared<DeviceOwnerAvailability>();
    hooks_.runInBackground(
        [authenticator = authenticator_, availability](std::stop_token) {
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

void RevealGate::setLocked(bool locked) {
    if (isLocked_ == locked) {
        return;
    }
    isLocked_ = locked;
    emit isLockedChanged(isLocked_);
}

void RevealGate::lock() {
    lastRevealAuthAt_.reset();
    ++lockCount_;
    // A secret must not stay on show behind the lock.
    hideAll();
    setLocked(true);
    checkUnlockAvailability();
}

void RevealGate::unlock() {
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
            setLocked(false);
        }
    });
}

void RevealGate::setLockRequired(bool required, std::function<void(bool applied)> done) {
    if (isChangingLock_ || hooks_.lockRequired() == required) {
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
    askDeviceOwner(
        purpose, [this, required, done = std::move(done)](const DeviceOwnerVerdict& verdict) {
            isChangingLock_ = false;
            const bool applied = verdict.approved() && hooks_.applyLockRequired(required);
            if (done) {
                done(applied);
            }
        });
}

bool RevealGate::isGraceOpen() const {
    return lastRevealAuthAt_ && clock_->sinceBoot() - *lastRevealAuthAt_ < gracePeriod;
}

void RevealGate::authenticateForReveal(std::function<void(bool)> done) {
    if (isGraceOpen()) {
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
                           lastRevealAuthAt_ = clock_->sinceBoot();
                       }
                       done(approved);
                   });
}

// ---- reveals ----

bool RevealGate::hasHideTimer(const RowKey& row) const {
    const auto it = reveals_.find(row);
    return it != reveals_.end() && it->second.hideTimer != nullptr;
}

void RevealGate::toggleReveal(const RowKey& row) {
    if (isRevealed(row)) {
        hide(row);
        return;
    }
    authenticateForReveal(whileAlive(this, [this, row](bool approved) {
        // Nothing is recorded while the prompt is up; a lock meanwhile makes
        // the approval moot.
        if (approved && !isLocked_) {
            show(row);
        }
    }));
}

void RevealGate::show(const RowKey& row) {
    Reveal& reveal = reveals_[row];
    const bool wasShown = reveal.hideTimer != nullptr;
    retireTimer(std::move(reveal.hideTimer));
    reveal.deadline =
        clock_->sinceBoot() + std::chrono::duration_cast<std::chrono::nanoseconds>(autoHideDelay);
    reveal.hideTimer = scheduler_->after(autoHideDelay, [this, row] {
        const RowKey hidden = row; // the callback's copy goes with its timer
        hide(hidden);
    });
    if (!wasShown) {
        emit revealChanged(row, true);
    }
}

void RevealGate::hide(const RowKey& row) {
    const auto it = reveals_.find(row);
    if (it == reveals_.end()) {
        return;
    }
    retireTimer(std::move(it->second.hideTimer));
    reveals_.erase(it);
    emit revealChanged(row, false);
}

void RevealGate::retireTimer(std::unique_ptr<ScheduledTimer> timer) {
    if (!timer) {
        return;
    }
    // The timer may be the one whose callback runs now: it is cancelled at
    // once and destroyed only after the callback has returned.
    timer->cancel();
    QMetaObject::invokeMethod(
        this, [retired = std::shared_ptr<ScheduledTimer>(std::move(timer))] {},
        Qt::QueuedConnection);
}

void RevealGate::hideExpired() {
    const auto now = clock_->sinceBoot();
    std::vector<RowKey> expired;
    for (const auto& [row, reveal] : reveals_) {
        if (reveal.deadline <= now) {
            expired.push_back(row);
        }
    }
    for (const RowKey& row : expired) {
        hide(row);
    }
}

void RevealGate::hideAll() {
    if (reveals_.empty()) {
        return;
    }
    for (auto& [row, reveal] : reveals_) {
        retireTimer(std::move(reveal.hideTimer));
    }
    reveals_.clear();
    emit revealsCleared();
}

} // namespace tovrin
