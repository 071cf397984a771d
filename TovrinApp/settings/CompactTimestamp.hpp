#pragma once

#include "core/base/Date.hpp"

#include <string>

namespace tovrin {

// "MM-dd HH:mm:ss" in local time on a 24-hour clock, without the year: the
// short time of the settings pages (last sync, audit events).
std::string compactTimestamp(Date date);

} // namespace tovrin
