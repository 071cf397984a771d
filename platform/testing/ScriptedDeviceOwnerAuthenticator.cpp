/*
 * Answers owner checks with a preset availability and verdict and logs the calls. One mutex guards
 * the answers and the log, so a test can change them while another thread is asking.
 */
#include "platform/testing/ScriptedDeviceOwnerAuthenticator.hpp"

namespace tovrin::testing {

ScriptedDeviceOwnerAuthenticator::ScriptedDeviceOwnerAuthenticator(
    DeviceOwnerAvailability availability, DeviceOwnerVerdict verdict)
    : availability_(std::move(availability)), verdict_(std::move(verdict)) {}

DeviceOwnerAvailability ScriptedDeviceOwnerAuthenticator::canEvaluate(OwnerCheckPurpose) {
    std::lock_guard lock(mutex_);
    ++availabilityChecks_;
    return availability_;
}

DeviceOwnerVerdict ScriptedDeviceOwnerAuthenticator::evaluate(OwnerCheckPurpose purpose) {
    std::lock_guard lock(mutex_);
    // Logged before availability is looked at, so requests that cannot be asked show up in
    // promptedPurposes() too.
    promptedPurposes_.push_back(purpose);
    // A desktop that cannot ask answers every request the same way.
    if (!availability_.canEvaluate) {
        return availability_.whyNot;
    }
    // Returned as a copy and kept, so the same verdict answers later calls until setVerdict()
    // replaces it.
    return verdict_;
}

void ScriptedDeviceOwnerAuthenticator::setAvailability(DeviceOwnerAvailability availability) {
    std::lock_guard lock(mutex_);
    availability_ = std::move(availability);
}

void ScriptedDeviceOwnerAuthenticator::setVerdict(DeviceOwnerVerdict verdict) {
    std::lock_guard lock(mutex_);
    verdict_ = std::move(verdict);
}

int ScriptedDeviceOwnerAuthenticator::availabilityChecks() const {
    std::lock_guard lock(mutex_);
    return availabilityChecks_;
}

std::vector<OwnerCheckPurpose> ScriptedDeviceOwnerAuthenticator::promptedPurposes() const {
    std::lock_guard lock(mutex_);
    return promptedPurposes_;
}

} // namespace tovrin::testing
