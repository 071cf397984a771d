/*
 * Keeps all time in one State that the timer handles share: timers fall due on the scale of
 * `elapsed`, which only advance() moves. Scheduling stores an entry and returns a handle that
 * knows it by id; cancelling or destroying the handle erases the entry. Handles hold the State
 * weakly, so one that outlives the clock is simply inactive. The wall clock adds its own offset,
 * so setting it disturbs no timer.
 */
#include "support/app/FakeTime.hpp"

#include <algorithm>
#include <cstdint>
#include <map>

namespace tovrin::testing {

struct FakeTime::State {
    struct Entry {
        std::chrono::nanoseconds due{};
        std::chrono::nanoseconds interval{}; // zero: once
        std::shared_ptr<Scheduler::Callback> callback;
    };

    Date wallStart;
    std::chrono::nanoseconds elapsed{};
    std::chrono::nanoseconds wallOffset{};
    std::uint64_t nextId = 0;
    std::map<std::uint64_t, Entry> timers; // by creation order
};

namespace {

class FakeTimer final : public ScheduledTimer {
public:
    FakeTimer(std::weak_ptr<FakeTime::State> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    ~FakeTimer() override { cancel(); }

    void cancel() override {
        if (auto state = state_.lock()) {
            state->timers.erase(id_);
        }
    }
    // Already false while a one-shot timer's callback runs, since its entry is erased first.
    bool isActive() const override {
        auto state = state_.lock();
        return state && state->timers.contains(id_);
    }

private:
    std::weak_ptr<FakeTime::State> state_;
    std::uint64_t id_;
};

} // namespace

FakeTime::FakeTime(Date start) : state_(std::make_shared<State>()) {
    state_->wallStart = start;
}

FakeTime::~FakeTime() = default;

Date FakeTime::now() const {
    return state_->wallStart +
           std::chrono::duration_cast<Date::duration>(state_->elapsed + state_->wallOffset);
}

std::chrono::nanoseconds FakeTime::sinceBoot() const {
    return std::chrono::hours(1) + state_->elapsed;
}

std::unique_ptr<ScheduledTimer> FakeTime::after(Duration delay, Callback callback) {
    return schedule(delay, Duration::zero(), std::move(callback));
}

// The first call comes after one full interval. An interval of zero would fire once, as that value
// marks a one-shot timer.
std::unique_ptr<ScheduledTimer> FakeTime::every(Duration interval, Callback callback) {
    return schedule(interval, interval, std::move(callback));
}

std::unique_ptr<ScheduledTimer> FakeTime::schedule(Duration delay, Duration interval,
                                                   Callback callback) {
    const auto id = state_->nextId++;
    // A negative delay counts as zero, yet the callback still waits for the next advance().
    state_->timers.emplace(id,
                           State::Entry{state_->elapsed + std::max(delay, Duration::zero()),
                                        interval, std::make_shared<Callback>(std::move(callback))});
    return std::make_unique<FakeTimer>(state_, id);
}

// Fires one timer per round and then searches again, because a callback may add or cancel timers.
// With a 300 ms repeating timer, advancing 1000 ms from zero fires at 300, 600 and 900, and leaves
// the clock at 1000.
void FakeTime::advance(std::chrono::milliseconds duration) {
    const auto target = state_->elapsed + duration;
    for (;;) {
        auto next = state_->timers.end();
        for (auto it = state_->timers.begin(); it != state_->timers.end(); ++it) {
            // The strict comparison lets the lower id win a tie, so timers due together fire in
            // creation order.
            if (it->second.due <= target &&
                (next == state_->timers.end() || it->second.due < next->second.due)) {
                next = it;
            }
        }
        if (next == state_->timers.end()) {
            break;
        }
        state_->elapsed = std::max(state_->elapsed, next->second.due);
        // The callback may cancel or replace its own timer: keep it alive
        // and settle the entry before it runs.
        auto callback = next->second.callback;
        if (next->second.interval > std::chrono::nanoseconds::zero()) {
            next->second.due += next->second.interval;
        } else {
            state_->timers.erase(next);
        }
        (*callback)();
    }
    state_->elapsed = target;
}

void FakeTime::setWallClock(Date date) {
    // Takes off `elapsed` because now() adds it back: 10 s in, a date 60 s after the start gives
    // an offset of 50 s.
    state_->wallOffset =
        std::chrono::duration_cast<std::chrono::nanoseconds>(date - state_->wallStart) -
        state_->elapsed;
}

std::size_t FakeTime::activeTimerCount() const {
    return state_->timers.size();
}

} // namespace tovrin::testing
