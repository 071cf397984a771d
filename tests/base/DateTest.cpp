/*
 * Checks that secondsBetween is signed, keeps fractions and holds over the full range of Date.
 */
#include "core/base/Date.hpp"

#include <gtest/gtest.h>
#include <limits>

namespace tovrin {
namespace {

using namespace std::chrono;

// The 1700 to 2026 row is 326 years of 365 days plus 79 leap days: 119,069 days of 86,400 seconds.
// The last row spans twice the largest tick count, so subtracting the ticks as integers would
// overflow.
TEST(DateTest, SecondsBetweenAnyTwoDates) {
    const Date epoch{};
    const Date newest = Date::max();
    const Date oldest = Date::min();
    struct Case {
        const char* name;
        Date earlier;
        Date later;
        double seconds;
    };
    const Case cases[] = {
        {"whole seconds", epoch + 10s, epoch + 40s, 30},
        {"fractions on both sides", epoch + 1500ms, epoch - 250ms, -1.75},
        {"across the epoch", epoch - 90s, epoch + 30s, 120},
        {"three centuries apart", Date(sys_days(year(1700) / 1 / 1)),
         Date(sys_days(year(2026) / 1 / 1)), 10'287'561'600},
        {"the first and the last writable instant", firstWritableDate, lastWritableDate,
         315'537'897'599.999999},
        {"the clock's whole range", oldest, newest,
         static_cast<double>(std::numeric_limits<Date::rep>::max()) * 2e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(secondsBetween(c.earlier, c.later), c.seconds);
        // Swapping the arguments must only flip the sign.
        EXPECT_DOUBLE_EQ(secondsBetween(c.later, c.earlier), -c.seconds);
    }
}

} // namespace
} // namespace tovrin
