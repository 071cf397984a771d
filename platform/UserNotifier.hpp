#pragma once

#include <functional>
#include <string>

namespace tovrin {

// One notification as the user sees it. `body` is plain text; an
// implementation that hands it to a server which reads markup escapes it.
struct UserNotification {
    std::string title;
    std::string body;

    bool operator==(const UserNotification&) const = default;
};

// Shows short notices on the desktop (a new verification code, for example).
class UserNotifier {
public:
    virtual ~UserNotifier() = default;

    // False when this session has no way to show notifications at all; callers
    // then skip them without asking.
    virtual bool isAvailable() = 0;
    // Asks whether notifications may be shown now. `completion` runs later,
    // on whichever thread the answer arrives, and is dropped when the notifier
    // is destroyed first.
    virtual void requestAuthorization(std::function<void(bool granted)> completion) = 0;
    // Shows the notification at once with the desktop's default sound. Safe
    // from any thread; the outcome is not reported.
    virtual void post(const UserNotification& notification) = 0;
};

} // namespace tovrin
