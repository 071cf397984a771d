/*
 * Drives a RevealGate through unlocks, reveals and lock changes with a scripted device owner and a
 * fake clock. Prompts run on the global thread pool, and their answers come back as queued calls
 * on the test's thread, so an answer lands when a test turns the event loop. That gap lets a test
 * lock the gate or ask again while a prompt is still open. The gate's hooks write to the fixture's
 * fields, which the tests compare. start() replaces the gate, so one test can go through several
 * cases, and a gate reference is good until the next start().
 */
#include "state/RevealGate.hpp"

#include "platform/testing/ScriptedDeviceOwnerAuthenticator.hpp"
#include "support/EventLoopWait.hpp"
#include "support/app/FakeTime.hpp"

#include <QThreadPool>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using Outcome = OwnerCheckOutcome;
using Purpose = OwnerCheckPurpose;
using testing::FakeTime;
using testing::ScriptedDeviceOwnerAuthenticator;

const DeviceOwnerVerdict noAgent{Outcome::noAgent, {}};

// A gate whose device owner answers `outcome` on a pool thread, locked
// unless told otherwise, in English, with its toasts, the panel's
// suppression requests and the lock setting kept here.
class RevealGateTest : public ::testing::Test {
protected:
    // Runs before the fields are destroyed, so no pool task is left that could post to a deleted
    // context_.
    ~RevealGateTest() override { stop(); }

    RevealGate& start(Outcome outcome = Outcome::approved, bool locked = true,
                      DeviceOwnerAvailability availability = {true, {}}) {
        // The old gate goes first, because its hooks write to the same fields that are reset
        // below.
        stop();
        authenticator = std::make_shared<ScriptedDeviceOwnerAuthenticator>(
            availability, DeviceOwnerVerdict{outcome, "bus timeout"});
        // Set before the gate exists, because the lockRequired hook reads this field whenever the
        // gate asks.
        lockRequired = locked;
        toasts.clear();
        suppression.clear();
        context_ = std::make_unique<QObject>();
        // One FakeTime fills both time arguments, so a single advance() moves the two together.
        gate_ = std::make_unique<RevealGate>(
            authenticator, time, time,
            RevealGate::Hooks{
                .runInBackground =
                    [this](std::function<void(std::stop_token)> work, std::function<void()> then) {
                        // The context travels as a raw pointer. It stays valid for the task
                        // because stop() waits for the pool before deleting the object.
                        QThreadPool::globalInstance()->start([context = context_.get(),
                                                              work = std::move(work),
                                                              then = std::move(then)] {
                            // A default-made stop token never asks for a stop, so the work runs to
                            // its end.
                            work({});
                            // Queued, so that `then` runs on the test's thread and not before the
                            // event loop turns. A direct call would run the gate's completion on
                            // the pool thread, in the middle of whatever the test is doing.
                            QMetaObject::invokeMethod(context, then, Qt::QueuedConnection);
                        });
                    },
                .showToast = [this](std::string message, ToastKind) { toasts.push_back(message); },
                .l10n = [] { return L10n(AppLanguage::en); },
                .suppressAutoDismiss = [this](bool on) { suppression.push_back(on); },
                .lockRequired = [this] { return lockRequired; },
                .applyLockRequired =
                    [this](bool required) {
                        lockRequired = required;
                        return true;
                    },
            });
        if (locked) {
            gate_->lock();
        }
        return *gate_;
    }

    // As the store's would, the completions of a gate that is gone are
    // dropped with their context.
    void stop() {
        // The order matters: a running task still holds the context pointer, so the pool must be
        // done first. Deleting the context then discards the calls queued for it, which could
        // otherwise reach a deleted gate.
        QThreadPool::globalInstance()->waitForDone();
        context_.reset();
        gate_.reset();
    }

    // Delivers what the pool sent back so far.
    void settle() {
        // Waiting first makes sure that finished tasks have posted their answers before events are
        // processed. Work started by those answers is not waited for.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

    static bool waitUntil(const std::function<bool()>& done) { return testing::waitUntil(done); }

    // Asks for a reveal and waits for its answer.
    bool reveal(RevealGate& gate) {
        // Empty until the callback runs, which tells a missing answer from a refusal. A timeout
        // fails the test and is returned as false.
        std::optional<bool> answer;
        gate.authenticateForReveal([&](bool allowed) { answer = allowed; });
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
        return answer.value_or(false);
    }

    std::optional<std::string> lastToast() const {
        return toasts.empty() ? std::nullopt : std::optional(toasts.back());
    }

    std::vector<Purpose> prompts() const { return authenticator->promptedPurposes(); }

    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    // Shared with the gate, so a test can change the verdict or the availability between two steps
    // without building a new gate.
    std::shared_ptr<ScriptedDeviceOwnerAuthenticator> authenticator;
    bool lockRequired = false;
    std::vector<std::string> toasts;
    // Requests in order of arrival, true to hold the panel and false to release it. With a single
    // prompt, a size of 2 means that its answer has been handled.
    std::vector<bool> suppression;
    std::unique_ptr<QObject> context_;
    std::unique_ptr<RevealGate> gate_;
};

TEST_F(RevealGateTest, unlockAsksTheOwnerAndSaysWhyItDidNot) {
    struct Case {
        Outcome outcome;
        std::optional<std::string> toast;
    };
    // start() gives each verdict the detail "bus timeout", but just the failed text quotes it. The
    // noAgent case is expected to read like a verdict whose detail is empty.
    const Case cases[] = {
        {Outcome::approved, std::nullopt},
        {Outcome::refused, "Authentication failed: your identity was not confirmed"},
        {Outcome::dismissed, "Not confirmed: the authentication dialog was closed"},
        {Outcome::failed, "Authentication failed: bus timeout"},
        {Outcome::noAgent, ownerCheckText(noAgent).en},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        suppression.clear();
        auto& gate = start(c.outcome);
        ASSERT_TRUE(gate.isLocked());

        gate.unlock();
        // unlock() asks for the suppression before it returns. The release cannot be here yet,
        // since no event has been processed.
        EXPECT_EQ(suppression, std::vector<bool>{true}) << "while the prompt is up";
        // Waits for the release and not for isLocked() to change, because the gate stays locked in
        // four of the five cases.
        ASSERT_TRUE(waitUntil([&] { return suppression.size() == 2; }));
        EXPECT_EQ(suppression, (std::vector<bool>{true, false}));
        EXPECT_EQ(prompts(), std::vector{Purpose::unlockPanel});
        // An expected toast stands for a check that did not succeed, so the same flag tells
        // whether the lock and its reason must remain.
        EXPECT_EQ(gate.isLocked(), c.toast.has_value());
        EXPECT_EQ(lastToast(), c.toast);
        // The lock view keeps the reason while the lock stands.
        EXPECT_EQ(gate.ownerCheckRefusal().has_value(), c.toast.has_value());
        EXPECT_FALSE(gate.isGraceOpen()) << "an unlock opens no grace";
    }
}

TEST_F(RevealGateTest, aLockThatCannotBeOpenedHereSaysWhatIsMissingAtOnce) {
    // The scripted verdict is an approval, so the refusal found below comes from the availability.
    // start() has called lock(), and no unlock is requested before the reason appears.
    auto& gate = start(Outcome::approved, true, {false, noAgent});
    ASSERT_TRUE(waitUntil([&] { return gate.ownerCheckRefusal().has_value(); }));
    EXPECT_EQ(*gate.ownerCheckRefusal(), noAgent);
    EXPECT_EQ(gate.ownerCheckMessage(*gate.ownerCheckRefusal()), ownerCheckText(noAgent).en);
    EXPECT_TRUE(prompts().empty()) << "nobody was asked yet";

    // Once the agent runs, the unlock works and the reason goes.
    authenticator->setAvailability({true, {}});
    // Same gate as before: an earlier refusal must not block a new try.
    gate.unlock();
    ASSERT_TRUE(waitUntil([&] { return !gate.isLocked(); }));
    EXPECT_FALSE(gate.ownerCheckRefusal());
}

TEST_F(RevealGateTest, theLockTurnsOnOnlyOnceTheCheckWorksHere) {
    struct Case {
        const char* name;
        DeviceOwnerAvailability availability;
        Outcome outcome;
        bool applied;
    };
    // In the last two cases the owner would approve, so the false result comes from the
    // availability alone. A prompt is still counted for them.
    const Case cases[] = {
        {"approved", {true, {}}, Outcome::approved, true},
        {"refused", {true, {}}, Outcome::refused, false},
        {"no agent", {false, noAgent}, Outcome::approved, false},
        {"action not installed",
         {false, {Outcome::actionNotInstalled, {}}},
         Outcome::approved,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& gate = start(c.outcome, false, c.availability);
        std::optional<bool> applied;
        gate.setLockRequired(true, [&](bool done) { applied = done; });
        ASSERT_TRUE(waitUntil([&] { return applied.has_value(); }));
        EXPECT_EQ(*applied, c.applied);
        // The field starts as false and changes through the applyLockRequired hook, so this shows
        // that a refused check never reached that hook.
        EXPECT_EQ(lockRequired, c.applied);
        EXPECT_EQ(prompts(), std::vector{Purpose::unlockPanel}) << "asked once, as an unlock";
        EXPECT_EQ(lastToast().has_value(), !c.applied) << "a refusal says why";
        EXPECT_FALSE(gate.isLocked()) << "turning the lock on does not lock";
    }
}

TEST_F(RevealGateTest, theLockTurnsOffOnlyWithTheOwnersApprovalEveryTime) {
    for (const Outcome outcome : {Outcome::approved, Outcome::refused}) {
        auto& gate = start(outcome);
        // Within a reveal grace too: turning the lock off always asks.
        authenticator->setVerdict({Outcome::approved, {}});
        ASSERT_TRUE(reveal(gate));
        // The clock has not moved since the reveal, so its grace is still open when this verdict
        // takes effect.
        authenticator->setVerdict({outcome, {}});
        std::optional<bool> applied;
        gate.setLockRequired(false, [&](bool done) { applied = done; });
        ASSERT_TRUE(waitUntil([&] { return applied.has_value(); }));
        EXPECT_EQ(*applied, outcome == Outcome::approved);
        EXPECT_EQ(lockRequired, outcome != Outcome::approved);
        // Had the grace covered the request, the second purpose would be absent.
        EXPECT_EQ(prompts(), (std::vector{Purpose::revealSecret, Purpose::disableLock}));
    }
}

TEST_F(RevealGateTest, unlockAgainWhileThePromptIsUpAsksOnce) {
    auto& gate = start();
    gate.unlock();
    // No event is processed between the two calls, so the first prompt counts as open here even if
    // the pool has already finished it.
    gate.unlock();
    ASSERT_TRUE(waitUntil([&] { return !gate.isLocked(); }));
    // Lets a wrongly started second prompt finish, so that the count below would include it.
    settle();
    EXPECT_EQ(prompts().size(), 1u);
}

TEST_F(RevealGateTest, aRevealOpensA60sGraceThatALockEnds) {
    auto& gate = start();
    gate.unlock();
    ASSERT_TRUE(waitUntil([&] { return !gate.isLocked(); }));

    EXPECT_TRUE(reveal(gate));
    EXPECT_EQ(prompts(), (std::vector{Purpose::unlockPanel, Purpose::revealSecret}))
        << "the unlock did not open the grace";
    // The grace runs from the first reveal, at 0 s, and the next uses fall at 30 s and 59.999 s.
    // If a use extended it, the end would move to 90 s or later and the reveal at 60 s would not
    // prompt.
    time->advance(30s);
    EXPECT_TRUE(reveal(gate));
    time->advance(29'999ms);
    EXPECT_TRUE(reveal(gate));
    EXPECT_EQ(prompts().size(), 2u) << "uses within the grace do not prompt nor extend it";
    // Exactly 60 s, which is already outside the grace.
    time->advance(1ms);
    EXPECT_TRUE(reveal(gate));
    EXPECT_EQ(prompts().size(), 3u);

    // The third prompt opened a new grace and the clock has not moved since, so the fourth prompt
    // is due to this lock.
    gate.lock();
    EXPECT_TRUE(gate.isLocked());
    EXPECT_TRUE(reveal(gate));
    EXPECT_EQ(prompts().size(), 4u) << "the lock ended the grace";
}

TEST_F(RevealGateTest, aRefusedRevealIsFalseSaysWhyAndRestoresThePanelsDismissal) {
    auto& gate = start(Outcome::refused);
    EXPECT_FALSE(reveal(gate));
    EXPECT_EQ(suppression, (std::vector<bool>{true, false}));
    EXPECT_EQ(prompts(), std::vector{Purpose::revealSecret});
    EXPECT_FALSE(gate.isGraceOpen());
    EXPECT_EQ(lastToast(), "Authentication failed: your identity was not confirmed");
}

TEST_F(RevealGateTest, aRevealApprovedAfterALockOpensNoGrace) {
    auto& gate = start();
    std::optional<bool> answer;
    gate.authenticateForReveal([&](bool allowed) { answer = allowed; });
    // start() has locked the gate already, so isLocked() does not change here. The call must still
    // void the request in flight: the owner approves, yet the answer is false.
    gate.lock(); // before the answer comes back
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    EXPECT_FALSE(gate.isGraceOpen());
}

TEST_F(RevealGateTest, twoRevealPromptsKeepThePanelOpenUntilBothAreAnswered) {
    auto& gate = start();
    int answers = 0;
    gate.authenticateForReveal([&](bool) { ++answers; });
    // The first request has no answer yet, so there is no grace to use and this one prompts too.
    gate.authenticateForReveal([&](bool) { ++answers; });
    ASSERT_TRUE(waitUntil([&] { return answers == 2; }));
    EXPECT_EQ(prompts().size(), 2u);
    // Each prompt asks for the suppression, but it is released once, after the last answer. A
    // release after the first would let the panel close under the second prompt.
    EXPECT_EQ(suppression, (std::vector<bool>{true, true, false}));
}

// ---- reveals ----

TEST_F(RevealGateTest, aRevealLasts15sASecondOneRestartsItAndAHideCancelsIt) {
    auto& gate = start(Outcome::approved, false);
    const RowKey totp{RowKind::totp, "gh"};
    // A credential with the same id is a reveal of its own.
    const RowKey secret{RowKind::secret, "gh"};
    std::vector<std::pair<RowKey, bool>> changes;
    // Records hides by the timer as well as by a toggle; the list at the end checks their order
    // too.
    QObject::connect(&gate, &RevealGate::revealChanged, [&](const RowKey& row, bool revealed) {
        changes.emplace_back(row, revealed);
    });

    gate.toggleReveal(totp);
    EXPECT_FALSE(gate.isRevealed(totp)) << "nothing shows while the prompt is up";
    ASSERT_TRUE(waitUntil([&] { return gate.isRevealed(totp); }));
    EXPECT_TRUE(gate.hasHideTimer(totp));
    // totp is shown at 0 s and secret at 10 s. At 15 s totp ends while secret would run until 25
    // s, so the rows must not share a timer.
    time->advance(10s);
    gate.toggleReveal(secret);
    ASSERT_TRUE(waitUntil([&] { return gate.isRevealed(secret); }));
    time->advance(5s);
    EXPECT_FALSE(gate.isRevealed(totp));
    EXPECT_TRUE(gate.isRevealed(secret));
    gate.toggleReveal(secret); // hides, without a prompt
    EXPECT_FALSE(gate.isRevealed(secret));
    EXPECT_FALSE(gate.hasHideTimer(secret));

    // Within the grace no prompt is shown again; the new reveal runs 15 s.
    gate.toggleReveal(totp);
    ASSERT_TRUE(waitUntil([&] { return gate.isRevealed(totp); }));
    EXPECT_EQ(prompts().size(), 1u);
    // This reveal began at 15 s and lasts until 30 s, so the row is still shown at 29 s.
    time->advance(14s);
    EXPECT_TRUE(gate.isRevealed(totp));
    time->advance(1s);
    EXPECT_FALSE(gate.isRevealed(totp));
    EXPECT_EQ(changes, (std::vector<std::pair<RowKey, bool>>{{totp, true},
                                                             {secret, true},
                                                             {totp, false},
                                                             {secret, false},
                                                             {totp, true},
                                                             {totp, false}}));
}

TEST_F(RevealGateTest, aRefusedPromptOrALockMeanwhileRevealsNothing) {
    const RowKey row{RowKind::secret, "mail"};
    {
        // The inner scope keeps this reference from being used after the next start() destroys its
        // gate.
        auto& gate = start(Outcome::refused, false);
        gate.toggleReveal(row);
        // A counted prompt does not mean that its answer was delivered. settle() sees to that, so
        // the checks below do not run too early.
        ASSERT_TRUE(waitUntil([&] { return prompts().size() == 1; }));
        settle();
        EXPECT_FALSE(gate.isRevealed(row));
        EXPECT_FALSE(gate.hasHideTimer(row));
    }
    auto& gate = start(Outcome::approved, false);
    gate.toggleReveal(row);
    gate.lock(); // before the answer comes back
    // The release shows that the answer came in. Without this wait the check below could pass just
    // because nothing had happened yet.
    ASSERT_TRUE(waitUntil([&] { return suppression.size() == 2; }));
    settle();
    EXPECT_FALSE(gate.isRevealed(row));
}

TEST_F(RevealGateTest, aLockOrHideAllEndsEveryRevealAtOnce) {
    for (const bool byLock : {true, false}) {
        SCOPED_TRACE(byLock ? "lock" : "hideAll");
        auto& gate = start(Outcome::approved, false);
        int cleared = 0;
        QObject::connect(&gate, &RevealGate::revealsCleared, [&] { ++cleared; });
        const RowKey totp{RowKind::totp, "gh"};
        const RowKey secret{RowKind::secret, "mail"};
        gate.toggleReveal(totp);
        gate.toggleReveal(secret);
        ASSERT_TRUE(waitUntil([&] { return gate.isRevealed(totp) && gate.isRevealed(secret); }));

        // lock() takes effect although lockRequired is false here, while hideAll() leaves the gate
        // unlocked.
        byLock ? gate.lock() : gate.hideAll();
        EXPECT_FALSE(gate.isRevealed(totp));
        EXPECT_FALSE(gate.isRevealed(secret));
        EXPECT_FALSE(gate.hasHideTimer(totp));
        // One signal covers both rows.
        EXPECT_EQ(cleared, 1);
        EXPECT_EQ(gate.isLocked(), byLock);
        gate.hideAll();
        EXPECT_EQ(cleared, 1) << "nothing left to clear";
    }
}

} // namespace
} // namespace tovrin
