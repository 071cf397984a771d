#pragma once

#include <optional>
#include <string>

namespace tovrin {

// The value of an environment variable, or none when it is not set.
std::optional<std::string> environmentVariable(const char* name);

} // namespace tovrin
