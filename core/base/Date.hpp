#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace tovrin {

// An absolute point in time, to the microsecond. Its 64 bits reach some
// 292,000 years either side of 1970, so every date a document can hold
// (years 0001 to 9999), and the difference of any two of them, fits with
// room to spare. The vault stores dates to the whole second.
using Date = std::chrono::sys_time<std::chrono::microseconds>;

// Where behaviour depends on the time, the time comes from a clock that tests
// can replace.
using Clock = std::function<Date()>;

// The first and the last instant a document can write (YYYY has four digits).
inline constexpr Date firstWritableDate = std::chrono::sys_days(std::chrono::year(1) / 1 / 1);
inline constexpr Date lastWritableDate = std::chrono::sys_days(std::chrono::year(9999) / 12 / 31) +
                                         std::chrono::days(1) - std::chrono::microseconds(1);

inline Date systemNow() {
    return std::chrono::floor<Date::duration>(std::chrono::system_clock::now());
}

// For counts of seconds that come from a date (or from within the years a
// document can hold); anything beyond some 292,000 years would overflow.
inline Date dateFromSeconds(std::int64_t secondsSinceEpoch) {
    return Date(std::chrono::seconds(secondsSinceEpoch));
}

inline std::int64_t secondsSinceEpoch(Date date) {
    return std::chrono::floor<std::chrono::seconds>(date.time_since_epoch()).count();
}

// A count of milliseconds from elsewhere (ICU, a sender's header), rounded
// down to the microsecond; nothing when it is no number or lies outside the
// years a document can write.
inline std::optional<Date> dateFromMilliseconds(double milliseconds) {
    using Milliseconds = std::chrono::duration<double, std::milli>;
    const auto first =
        std::chrono::duration_cast<Milliseconds>(firstWritableDate.time_since_epoch());
    const auto last = std::chrono::duration_cast<Milliseconds>(lastWritableDate.time_since_epoch());
    if (!(milliseconds >= first.count() && milliseconds <= last.count())) {
        return std::nullopt;
    }
    return Date(std::chrono::floor<Date::duration>(Milliseconds(milliseconds)));
}

// `later` minus `earlier` in seconds, for any two dates, even the clock's
// extremes: whole seconds and their fractions are taken apart first, so the
// difference itself never has to fit in the clock's count.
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
