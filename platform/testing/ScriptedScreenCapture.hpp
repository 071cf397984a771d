#pragma once

#include "platform/ScreenCapture.hpp"

#include <deque>

namespace tovrin::testing {

// Stands in for the desktop's capture: a request waits until the test
// answers it, as a user selecting a region would.
class ScriptedScreenCapture : public ScreenCapture {
public:
    void captureRegion(Completion completion) override {
        pending_.push_back(std::move(completion));
    }

    std::size_t pendingRequests() const { return pending_.size(); }

    // Answers the oldest request; false when none waits.
    bool answer(ScreenCaptureResult result) {
        if (pending_.empty()) {
            return false;
        }
        Completion completion = std::move(pending_.front());
        pending_.pop_front();
        completion(std::move(result));
        return true;
    }

private:
    std::deque<Completion> pending_;
};

} // namespace tovrin::testing
