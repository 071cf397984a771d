#pragma once

#include "platform/GlobalClickMonitor.hpp"

namespace tovrin::testing {

// Stands in for the desktop's click watching: the test clicks.
class ScriptedGlobalClickMonitor : public GlobalClickMonitor {
public:
    bool start(std::function<void()> onPress) override;
    void stop() override;

    // A press somewhere on the desktop; reported only while started.
    void click();
    bool isRunning() const { return running_; }

private:
    std::function<void()> onPress_;
    bool running_ = false;
};

} // namespace tovrin::testing
