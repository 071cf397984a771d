/*
 * Answers both clock readings from the system, keeping no state.
 */
#include "state/AppClock.hpp"

#include <ctime>

namespace tovrin {

Date SystemAppClock::now() const {
    return systemNow();
}

std::chrono::nanoseconds SystemAppClock::sinceBoot() const {
    timespec time{};
    clock_gettime(CLOCK_BOOTTIME, &time);
    // tv_nsec holds only the fraction: 2 s and 5 ns give 2,000,000,005 ns.
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

} // namespace tovrin
