#pragma once

#include "platform/DeviceOwnerAuthenticator.hpp"

#include <mutex>
#include <string>
#include <vector>

namespace tovrin::testing {

// Stands in for the system's prompt: answers with the availability and the
// verdict a test sets, and remembers every reason it was asked with.
class ScriptedDeviceOwnerAuthenticator : public DeviceOwnerAuthenticator {
public:
    ScriptedDeviceOwnerAuthenticator(DeviceOwnerAvailability availability,
                                     DeviceOwnerVerdict verdict);

    DeviceOwnerAvailability canEvaluate() override;
    DeviceOwnerVerdict evaluate(const std::string& reason) override;

    int availabilityChecks() const;
    std::vector<std::string> promptedReasons() const;

private:
    mutable std::mutex mutex_;
    DeviceOwnerAvailability availability_;
    DeviceOwnerVerdict verdict_;
    int availabilityChecks_ = 0;
    std::vector<std::string> promptedReasons_;
};

} // namespace tovrin::testing
