#include "platform/testing/ScriptedDeviceOwnerAuthenticator.hpp"

namespace tovrin::testing {

ScriptedDeviceOwnerAuthenticator::ScriptedDeviceOwnerAuthenticator(
    DeviceOwnerAvailability availability, DeviceOwnerVerdict verdict)
    : availability_(std::move(availability)), verdict_(std::move(verdict)) {}

DeviceOwnerAvailability ScriptedDeviceOwnerAuthenticator::canEvaluate() {
    std::lock_guard lock(mutex_);
    ++availabilityChecks_;
    return availability_;
}

DeviceOwnerVerdict ScriptedDeviceOwnerAuthenticator::evaluate(const std::string& reason) {
    std::lock_guard lock(mutex_);
    promptedReasons_.push_back(reason);
    return verdict_;
}

int ScriptedDeviceOwnerAuthenticator::availabilityChecks() const {
    std::lock_guard lock(mutex_);
    return availabilityChecks_;
}

std::vector<std::string> ScriptedDeviceOwnerAuthenticator::promptedReasons() const {
    std::lock_guard lock(mutex_);
    return promptedReasons_;
}

} // namespace tovrin::testing
