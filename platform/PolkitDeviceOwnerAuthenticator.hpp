#pragma once

#include "core/access/DeviceOwnerAuthenticator.hpp"

#include <string>
#include <string_view>

namespace tovrin {

// The polkit action for each purpose, shipped in platform/polkit/ and
// installed into polkit's actions directory. Each is auth_self: the desktop's
// authentication agent asks the user for their own credentials, not an
// administrator's, with the action's own message.
std::string_view ownerCheckActionId(OwnerCheckPurpose purpose);

// Device-owner authentication through polkit on the system bus. Each call opens
// its own bus connection, so one object serves any number of threads.
// No system bus, no polkit service, or the action not installed: cannot
// evaluate.
class PolkitDeviceOwnerAuthenticator : public DeviceOwnerAuthenticator {
public:
    DeviceOwnerAvailability canEvaluate(OwnerCheckPurpose purpose) override;
    DeviceOwnerVerdict evaluate(OwnerCheckPurpose purpose) override;
};

} // namespace tovrin
