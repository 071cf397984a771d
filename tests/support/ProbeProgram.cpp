/*
 * Runs a shell command to its end and collects its standard output, but not its standard error.
 */
#include "support/ProbeProgram.hpp"

#include <cstdio>

namespace tovrin::testing {

ProbeRun runProbe(const std::string& command) {
    ProbeRun run;
    std::FILE* probe = ::popen(command.c_str(), "r");
    if (probe == nullptr) {
        // Without a pipe or process, status stays -1.
        return run;
    }
    char buffer[512];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, probe)) > 0;) {
        run.output.append(buffer, read);
    }
    run.status = ::pclose(probe);
    return run;
}

} // namespace tovrin::testing
