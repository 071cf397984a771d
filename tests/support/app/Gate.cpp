/*
 * Parks threads in pass() and wakes them through one mutex and condition variable shared by both
 * sides.
 */
#include "support/app/Gate.hpp"

namespace tovrin::testing {

void Gate::pass() {
    std::unique_lock lock(mutex_);
    ++arrivals_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !closed_; });
}

void Gate::close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    // Only arrivals after the latest close count, although pass() also counts threads that go
    // straight through an open gate.
    arrivals_ = 0;
}

void Gate::open() {
    std::lock_guard lock(mutex_);
    closed_ = false;
    changed_.notify_all();
}

bool Gate::waitForArrival(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return arrivals_ > 0; });
}

} // namespace tovrin::testing
