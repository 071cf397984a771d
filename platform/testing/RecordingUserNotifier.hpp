#pragma once

#include "platform/UserNotifier.hpp"

#include <mutex>
#include <vector>

namespace tovrin::testing {

// Stands in for the desktop's notification server: availability and the
// answer to authorization requests are set by the test; every request and
// every posted notification is remembered. The answer is given at once, on
// the caller's thread.
class RecordingUserNotifier : public UserNotifier {
public:
    explicit RecordingUserNotifier(bool available = true, bool granted = true);

    bool isAvailable() override;
    void requestAuthorization(std::function<void(bool granted)> completion) override;
    void post(const UserNotification& notification) override;

    void setAvailable(bool available);
    void setGranted(bool granted);
    int authorizationRequests() const;
    std::vector<UserNotification> posted() const;

private:
    mutable std::mutex mutex_;
    bool available_;
    bool granted_;
    int authorizationRequests_ = 0;
    std::vector<UserNotification> posted_;
};

} // namespace tovrin::testing
