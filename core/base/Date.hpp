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

// `later` minus `earlier` in seconds, for any two dates: the difference of
// two dates some 300 years apart does not fit in the clock's nanoseconds, so
// whole seconds and their fractions are taken apart first.
inline double secondsBetween(Date earlier, Date later) {
    using std::chrono::seconds;
    const auto laterSince = later.time_since_epoch();
    const auto earlierSince = earlier.time_since_epoch();
    // Truncated toward zero, so that neither whole part goes beyond its date.
    const auto laterWhole = std::chrono::duration_cast<seconds>(laterSince);
    const auto earlierWhole = std::chrono::duration_cast<seconds>(earlierSince);
    const auto fractions = (laterSince - laterWhole) - (earlierSince - earlierWhole);
    return static_cast<double>((laterWhole - earlierWhole).count()) +
           std::chrono::duration<double>(fractions).count();
}

} // namespace tovrin
