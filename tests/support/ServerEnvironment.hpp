#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tovrin::testing {

// The KEY=VALUE lines that tests/servers/<name>.sh wrote when it started its
// server (ports, folders, user names). Fails the test when the file is
// missing, i.e. when the server fixture did not run.
std::map<std::string, std::string> serverEnvironment(std::string_view name);

} // namespace tovrin::testing
