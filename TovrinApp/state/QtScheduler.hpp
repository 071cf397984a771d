#pragma once

#include "state/Scheduler.hpp"

namespace tovrin {

// QTimer-based timers on the thread that creates them (the GUI thread). A
// QTimer keeps firing while a menu is open or a drag runs: Qt has no separate
// event-loop modes that would hold it back.
class QtScheduler final : public Scheduler {
public:
    std::unique_ptr<ScheduledTimer> after(Duration delay, Callback callback) override;
    std::unique_ptr<ScheduledTimer> every(Duration interval, Callback callback) override;
};

} // namespace tovrin
