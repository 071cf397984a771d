#pragma once

#include "state/AppClock.hpp"
#include "state/Scheduler.hpp"

#include <chrono>
#include <memory>

namespace tovrin::testing {

// A clock and a scheduler that move only when the test says so: advancing
// fires every timer that falls due on the way, in time order, with the
// clock standing at each timer's due time while it runs.
class FakeTime final : public AppClock, public Scheduler {
public:
    explicit FakeTime(Date start = dateFromSeconds(1'767'225'600));
    ~FakeTime() override;

    Date now() const override;
    std::chrono::nanoseconds sinceBoot() const override;
    std::unique_ptr<ScheduledTimer> after(Duration delay, Callback callback) override;
    std::unique_ptr<ScheduledTimer> every(Duration interval, Callback callback) override;

    void advance(std::chrono::milliseconds duration);
    // Moves the wall clock alone, as a change of the system time would.
    void setWallClock(Date date);
    // Timers that are still waiting to fire.
    std::size_t activeTimerCount() const;

    struct State;

private:
    std::unique_ptr<ScheduledTimer> schedule(Duration delay, Duration interval, Callback callback);

    std::shared_ptr<State> state_;
};

} // namespace tovrin::testing
