#pragma once

// Time for the programs that render docs/: the clock stands at one moment and
// no timer ever fires, so that codes, countdowns, relative times and toasts
// come out the same on every run.

#include "state/AppClock.hpp"
#include "state/AppStoreServices.hpp"
#include "state/Scheduler.hpp"

#include <filesystem>

namespace tovrin::gallery {

// A moment with 18 s left in a 30 s step.
inline const Date stillMoment = dateFromSeconds(1'767'225'612);

class StillTime final : public AppClock, public Scheduler {
public:
    Date now() const override { return stillMoment; }
    std::chrono::nanoseconds sinceBoot() const override { return std::chrono::hours(1); }
    // The timers are handed out and kept waiting.
    std::unique_ptr<ScheduledTimer> after(Duration delay, Callback callback) override;
    std::unique_ptr<ScheduledTimer> every(Duration interval, Callback callback) override;
};

// The program's services on `dataDirectory`, with the time standing still
// and an owner check that can be asked (and refuses).
AppStoreServices stillServices(const std::filesystem::path& dataDirectory);

} // namespace tovrin::gallery
