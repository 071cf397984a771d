#pragma once

#include "platform/DeviceOwnerAuthenticator.hpp"

#include <string>
#include <string_view>

namespace tovrin {

// The polkit action that Tovrin ships (platform/polkit/, installed into
// polkit's actions directory). Its default is auth_self: the desktop's
// authentication agent asks the user for their own credentials, not an
// administrator's.
inline constexpr std::string_view ownerAuthenticationActionId =
    "io.tovrin.Tovrin.authenticate-owner";

// Device-owner authentication through polkit on the system bus. Each call opens
// its own bus connection, so one object serves any number of threads.
// No system bus, no polkit service, or the action not installed: cannot
// evaluate.
class PolkitDeviceOwnerAuthenticator : public DeviceOwnerAuthenticator {
public:
    explicit PolkitDeviceOwnerAuthenticator(
        std::string actionId = std::string(ownerAuthenticationActionId));

    DeviceOwnerAvailability canEvaluate() override;
    DeviceOwnerVerdict evaluate(const std::string& reason) override;

private:
    std::string actionId_;
};

} // namespace tovrin
