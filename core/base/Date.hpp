#pragma once

#include <chrono>
#include <functional>

namespace tovrin {

// An absolute point in time. The vault stores dates to the whole second; in
// memory they keep the clock's precision.
using Date = std::chrono::system_clock::time_point;

// Where behaviour depends on the time, the time comes from a clock that tests
// can replace.
using Clock = std::function<Date()>;

inline Date systemNow() {
    return std::chrono::system_clock::now();
}

inline Date dateFromSeconds(std::int64_t secondsSinceEpoch) {
    return Date(std::chrono::seconds(secondsSinceEpoch));
}

inline std::int64_t secondsSinceEpoch(Date date) {
    return std::chrono::floor<std::chrono::seconds>(date.time_since_epoch()).count();
}

} // namespace tovrin
