#pragma once

#include "core/access/DeviceOwnerAuthenticator.hpp"
#include "core/text/L10n.hpp"
#include "state/CopyTarget.hpp"
#include "state/ToastKind.hpp"

#include <QObject>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace tovrin {

class AppClock;
class ScheduledTimer;
class Scheduler;

// The lock and everything that asks the device owner: unlocking, the 60 s
// grace after a reveal, turning the lock on or off, the checks that must
// always ask; and the panel's revealed secrets with their 15 s auto-hide.
// The owner is asked off the GUI thread: the system's prompt blocks its
// caller until the owner answers.
class RevealGate final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds gracePeriod{60};
    static constexpr std::chrono::seconds autoHideDelay{15};

    // What the gate asks of its owner: a blocking call off the GUI thread
    // with its completion back on it (dropped when the owner is gone); a
    // toast; the interface's language; that the panel stays up while a
    // prompt has the focus; and the vault's lock setting, read and changed.
    struct Hooks {
        std::function<void(std::function<void(std::stop_token)> work, std::function<void()> then)>
            runInBackground;
        std::function<void(std::string message, ToastKind kind)> showToast;
        std::function<L10n()> l10n;
        std::function<void(bool suppress)> suppressAutoDismiss;
        std::function<bool()> lockRequired;
        // Changes the setting and saves it; false when the change was refused.
        std::function<bool(bool required)> applyLockRequired;
    };

    RevealGate(std::shared_ptr<DeviceOwnerAuthenticator> authenticator,
               std::shared_ptr<AppClock> clock, std::shared_ptr<Scheduler> scheduler, Hooks hooks,
               QObject* parent = nullptr);
    ~RevealGate() override;

    // ---- the lock ----
    bool isLocked() const { return isLocked_; }
    // Sets the lock as it is, without asking or checking (stills, tests).
    void setLocked(bool locked);
    // Locks, ends the grace and hides every reveal; then finds out whether
    // the owner can be asked here, so that the lock view says at once what
    // is missing.
    void lock();
    // Asks the device owner and unlocks on approval; a refusal shows why.
    // One prompt at a time.
    void unlock();
    // Turns the lock on or off once the owner approves: on asks as an unlock
    // would (a lock that cannot be opened here is never set), off always
    // asks. `done` hears whether the setting changed.
    void setLockRequired(bool required, std::function<void(bool applied)> done = {});
    // Asks the device owner to reveal or copy a secret, unless a prompt
    // succeeded less than 60 s ago; `done` runs on the GUI thread with
    // whether the caller may show or copy it (at once when the grace is open).
    void authenticateForReveal(std::function<void(bool)> done);
    bool isGraceOpen() const;
    // Asks the device owner off the GUI thread, grace or not; `done` gets the
    // verdict back on it. For the actions that must always ask (exports, a
    // new sync destination). Every refusal shows its reason in a toast.
    void askDeviceOwner(OwnerCheckPurpose purpose,
                        std::function<void(const DeviceOwnerVerdict&)> done);
    // Why the last owner check did not approve, or why the owner cannot be
    // asked at all while locked; none after an approval.
    const std::optional<DeviceOwnerVerdict>& ownerCheckRefusal() const {
        return ownerCheckRefusal_;
    }
    // The words for `verdict` in the interface's language.
    std::string ownerCheckMessage(const DeviceOwnerVerdict& verdict) const;

    // ---- reveals of a 2FA item's or a credential's secret in its row ----
    bool isRevealed(const RowKey& row) const { return reveals_.contains(row); }
    bool hasHideTimer(const RowKey& row) const;
    // Hides a shown secret at once; otherwise authenticates and shows it
    // for 15 s.
    void toggleReveal(const RowKey& row);
    void hide(const RowKey& row);
    // Hides every reveal at once and cancels their timers.
    void hideAll();
    // Hides the reveals whose time is up: a timer does not count the time
    // the machine slept, so a tick asks too.
    void hideExpired();

signals:
    void isLockedChanged(bool locked);
    void ownerCheckRefusalChanged(const std::optional<tovrin::DeviceOwnerVerdict>& verdict);
    // One row's secret came into view or went.
    void revealChanged(const tovrin::RowKey& row, bool revealed);
    // Every reveal went at once (a lock, the panel hidden).
    void revealsCleared();

private:
    struct Reveal {
        std::unique_ptr<ScheduledTimer> hideTimer;
        std::chrono::nanoseconds deadline{}; // on the boot-time clock
    };

    void setAuthPromptOpen(bool open);
    void setOwnerCheckRefusal(std::optional<DeviceOwnerVerdict> verdict);
    void settleOwnerCheck(const DeviceOwnerVerdict& verdict);
    void checkUnlockAvailability();
    void show(const RowKey& row);
    void retireTimer(std::unique_ptr<ScheduledTimer> timer);

    std::shared_ptr<DeviceOwnerAuthenticator> authenticator_;
    std::shared_ptr<AppClock> clock_;
    std::shared_ptr<Scheduler> scheduler_;
    Hooks hooks_;

    bool isLocked_ = false;
    std::optional<std::chrono::nanoseconds> lastRevealAuthAt_; // boot time
    // Counts locks, so that a prompt answered after a lock opens no grace.
    std::uint64_t lockCount_ = 0;
    bool isUnlocking_ = false;
    bool isChangingLock_ = false;
    std::optional<DeviceOwnerVerdict> ownerCheckRefusal_;
    // Counts the owner's answers, so that an availability check that was
    // overtaken by one does not undo what the answer said.
    int ownerAnswers_ = 0;
    int openAuthPrompts_ = 0;

    std::map<RowKey, Reveal> reveals_;
};

} // namespace tovrin
