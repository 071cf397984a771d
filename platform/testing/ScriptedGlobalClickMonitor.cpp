/*
 * Runs the stored callback when a test calls click(), but only between start() and stop(); a later
 * start() replaces the callback.
 */
#include "platform/testing/ScriptedGlobalClickMonitor.hpp"

namespace tovrin::testing {

bool ScriptedGlobalClickMonitor::start(std::function<void()> onPress) {
    onPress_ = std::move(onPress);
    running_ = true;
    return true;
}

void ScriptedGlobalClickMonitor::stop() {
    running_ = false;
}

void ScriptedGlobalClickMonitor::click() {
    if (running_ && onPress_) {
        onPress_();
    }
}

} // namespace tovrin::testing
