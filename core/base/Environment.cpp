/*
 * Copies the value out of the environment; a variable set to nothing gives an empty string, not
 * none.
 */
#include "core/base/Environment.hpp"

#include <cstdlib>

namespace tovrin {

std::optional<std::string> environmentVariable(const char* name) {
    if (const char* value = std::getenv(name)) {
        return std::string(value);
    }
    return std::nullopt;
}

} // namespace tovrin
