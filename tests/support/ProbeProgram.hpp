#pragma once

#include <string>

namespace tovrin::testing {

// What a probe program printed and how it ended. Probes run in a process of
// their own, so that what they load or fail to load is theirs alone.
struct ProbeRun {
    int status = -1; // the shell's wait status, 0 for a clean exit
    std::string output;
};

// Runs `command` through the shell and reads all it prints.
ProbeRun runProbe(const std::string& command);

} // namespace tovrin::testing
