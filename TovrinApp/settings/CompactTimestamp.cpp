#include "settings/CompactTimestamp.hpp"

#include <cstdio>
#include <ctime>

namespace tovrin {

std::string compactTimestamp(Date date) {
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(date));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) {
        local = std::tm{};
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace tovrin
