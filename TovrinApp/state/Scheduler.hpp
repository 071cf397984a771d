#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace tovrin {

// A timer handed out by a Scheduler. Destroying it cancels it, so a timer
// owned by an object can never fire into that object after it is gone.
class ScheduledTimer {
public:
    virtual ~ScheduledTimer() = default;

    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// Runs callbacks later on the GUI thread. Production uses QTimer; tests
// advance a fake clock instead of waiting.
class Scheduler {
public:
    using Duration = std::chrono::milliseconds;
    using Callback = std::function<void()>;

    virtual ~Scheduler() = default;

    // Once, `delay` from now.
    virtual std::unique_ptr<ScheduledTimer> after(Duration delay, Callback callback) = 0;
    // Every `interval`, the first time one interval from now.
    virtual std::unique_ptr<ScheduledTimer> every(Duration interval, Callback callback) = 0;
};

} // namespace tovrin
