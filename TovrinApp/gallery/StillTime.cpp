#include "gallery/StillTime.hpp"

#include "core/access/DeviceOwnerAuthenticator.hpp"
#include "shell/ProductionServices.hpp"

#include <memory>

namespace tovrin::gallery {
namespace {

class WaitingTimer final : public ScheduledTimer {
public:
    void cancel() override { active_ = false; }
    bool isActive() const override { return active_; }

private:
    bool active_ = true;
};

// The images show a desktop where the owner can be asked, whatever polkit
// runs on the machine that renders them; nobody answers yes.
class AskableOwner final : public DeviceOwnerAuthenticator {
public:
    DeviceOwnerAvailability canEvaluate(OwnerCheckPurpose) override { return {true, {}}; }
    DeviceOwnerVerdict evaluate(OwnerCheckPurpose) override {
        return {OwnerCheckOutcome::refused, {}};
    }
};

} // namespace

std::unique_ptr<ScheduledTimer> StillTime::after(Duration, Callback) {
    return std::make_unique<WaitingTimer>();
}

std::unique_ptr<ScheduledTimer> StillTime::every(Duration, Callback) {
    return std::make_unique<WaitingTimer>();
}

AppStoreServices stillServices(const std::filesystem::path& dataDirectory) {
    AppStoreServices services = productionAppStoreServices(dataDirectory);
    const auto time = std::make_shared<StillTime>();
    services.clock = time;
    services.scheduler = time;
    services.authenticator = std::make_shared<AskableOwner>();
    return services;
}

} // namespace tovrin::gallery
