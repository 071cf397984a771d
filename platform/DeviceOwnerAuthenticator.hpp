#pragma once

#include <optional>
#include <string>

namespace tovrin {

// Whether the device owner can be asked at all, and if not, the system's
// reason when it gives one.
struct DeviceOwnerAvailability {
    bool canEvaluate = false;
    std::optional<std::string> description;

    bool operator==(const DeviceOwnerAvailability&) const = default;
};

// The answer to one request. `unavailable` means the system found no way to
// ask (for example no authentication agent in the session), which callers
// treat like a failed availability check; `failed` covers cancellations and
// errors of the service.
struct DeviceOwnerVerdict {
    enum class Outcome { approved, refused, failed, unavailable };

    Outcome outcome = Outcome::failed;
    std::optional<std::string> description;

    bool operator==(const DeviceOwnerVerdict&) const = default;
};

// Asks the person at the machine to prove they are its owner (their own
// password or fingerprint). Header-only so that the core can take one without
// linking the platform layer. Implementations are safe to call from any
// thread; `evaluate` blocks until the owner has answered, without a time limit,
// so it must not run on a thread the desktop needs to show the prompt.
class DeviceOwnerAuthenticator {
public:
    virtual ~DeviceOwnerAuthenticator() = default;

    virtual DeviceOwnerAvailability canEvaluate() = 0;
    // `reason` is shown in the system's prompt.
    virtual DeviceOwnerVerdict evaluate(const std::string& reason) = 0;
};

} // namespace tovrin
