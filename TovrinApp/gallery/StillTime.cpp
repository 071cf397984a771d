#include "gallery/StillTime.hpp"

namespace tovrin::gallery {
namespace {

class WaitingTimer final : public ScheduledTimer {
public:
    void cancel() override { active_ = false; }
    bool isActive() const override { return active_; }

private:
    bool active_ = true;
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
    return services;
}

} // namespace tovrin::gallery
