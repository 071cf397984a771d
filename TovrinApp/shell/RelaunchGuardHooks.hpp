#pragma once

#include <functional>

namespace tovrin {

// The moments of the process's life that the relaunch guard acts on. The
// application delegate calls each one that is set.
struct RelaunchGuardHooks {
    // Start-up: the clean-quit marker a previous process of this id left is
    // removed.
    std::function<void()> atLaunch;
    // The system announced that it powers off: no relaunch must follow.
    std::function<void()> atPowerOff;
    // The user chose Quit: no relaunch must follow either.
    std::function<void()> atExplicitQuit;
    // The process is ending (quit, termination or SIGTERM): the guard
    // decides whether a relaunch must follow.
    std::function<void()> atTermination;
    // Start-up: true when a process that ended moments ago asked its
    // successor to bring the screen-capture helper back.
    std::function<bool()> consumeFreshResumeMarker;
};

} // namespace tovrin
