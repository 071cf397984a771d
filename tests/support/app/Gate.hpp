#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tovrin::testing {

// Holds a worker thread at a point until the test opens it, and tells the
// test when the worker has arrived there.
class Gate {
public:
    // Called by the worker: marks the arrival, then waits while closed.
    void pass();
    void close();
    void open();
    // Called by the test: waits (at most 20 s) for a worker to arrive;
    // false when none came.
    bool waitForArrival(std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = false;
    int arrivals_ = 0;
};

} // namespace tovrin::testing
