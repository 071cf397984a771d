/*
 * Reads a started server's settings from its .env file into a map.
 */
#include "support/ServerEnvironment.hpp"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace tovrin::testing {

std::map<std::string, std::string> serverEnvironment(std::string_view name) {
    // The environment variable wins over the folder compiled in under the same name.
    const char* override = std::getenv("TOVRIN_SERVERS_DIR");
    const std::string directory = override != nullptr ? override : TOVRIN_SERVERS_DIR;
    const std::string path = directory + "/" + std::string(name) + ".env";
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("test server not started: " + path);
    }
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(file, line);) {
        // Splits at the first '=', so "A=b=c" gives "b=c"; lines without one are skipped, and a
        // repeated key keeps its last value.
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return values;
}

} // namespace tovrin::testing
