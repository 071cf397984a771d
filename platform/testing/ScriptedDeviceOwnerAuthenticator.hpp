#pragma once

#include "core/access/DeviceOwnerAuthenticator.hpp"

#include <mutex>
#include <vector>

namespace tovrin::testing {

// Stands in for the system's prompt: answers with the availability and the
// verdict a test sets (and may change at any time), and remembers every
// purpose it was asked for.
class ScriptedDeviceOwnerAuthenticator : public DeviceOwnerAuthenticator {
public:
    ScriptedDeviceOwnerAuthenticator(DeviceOwnerAvailability availability,
                                     DeviceOwnerVerdict verdict);

    DeviceOwnerAvailability canEvaluate(OwnerCheckPurpose purpose) override;
    DeviceOwnerVerdict evaluate(OwnerCheckPurpose purpose) override;

    void setAvailability(DeviceOwnerAvailability availability);
    void setVerdict(DeviceOwnerVerdict verdict);

    int availabilityChecks() const;
    std::vector<OwnerCheckPurpose> promptedPurposes() const;

private:
    mutable std::mutex mutex_;
    DeviceOwnerAvailability availability_;
    DeviceOwnerVerdict verdict_;
    int availabilityChecks_ = 0;
    std::vector<OwnerCheckPurpose> promptedPurposes_;
};

// Can be asked, and approves.
inline DeviceOwnerAvailability ownerCheckAvailable() {
    return {true, {}};
}
inline DeviceOwnerVerdict ownerVerdict(OwnerCheckOutcome outcome, std::string detail = {}) {
    return {outcome, std::move(detail)};
}

} // namespace tovrin::testing
