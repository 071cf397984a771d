#pragma once

#include <optional>
#include <string>

namespace tovrin::testing {

// Every later HTTP request also trusts the certificates in this PEM file;
// none restores the system's trust store alone. Linking this in is what lets
// a test program add a CA at all: the shipped program has no such switch.
void setExtraTrustedCaFile(std::optional<std::string> pemFile);

} // namespace tovrin::testing
