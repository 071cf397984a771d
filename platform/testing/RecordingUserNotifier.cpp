/*
 * Answers notification calls from two flags set by the test and records what it was asked. One
 * mutex guards the flags and the records, so a test may inspect them while other threads post.
 */
#include "platform/testing/RecordingUserNotifier.hpp"

namespace tovrin::testing {

RecordingUserNotifier::RecordingUserNotifier(bool available, bool granted)
    : available_(available), granted_(granted) {}

bool RecordingUserNotifier::isAvailable() {
    std::lock_guard lock(mutex_);
    return available_;
}

void RecordingUserNotifier::requestAuthorization(std::function<void(bool granted)> completion) {
    bool granted = false;
    {
        std::lock_guard lock(mutex_);
        ++authorizationRequests_;
        granted = granted_;
    }
    // Called after the lock is released: a completion that calls back into this object would
    // otherwise deadlock on the mutex.
    completion(granted);
}

void RecordingUserNotifier::post(const UserNotification& notification) {
    std::lock_guard lock(mutex_);
    // Recorded whatever the two flags say.
    posted_.push_back(notification);
}

void RecordingUserNotifier::setAvailable(bool available) {
    std::lock_guard lock(mutex_);
    available_ = available;
}

void RecordingUserNotifier::setGranted(bool granted) {
    std::lock_guard lock(mutex_);
    granted_ = granted;
}

int RecordingUserNotifier::authorizationRequests() const {
    std::lock_guard lock(mutex_);
    return authorizationRequests_;
}

std::vector<UserNotification> RecordingUserNotifier::posted() const {
    std::lock_guard lock(mutex_);
    return posted_;
}

} // namespace tovrin::testing
