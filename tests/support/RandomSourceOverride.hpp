#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace tovrin::testing {

// Every later draw from the secure random source goes to `source`, which
// returns false to report a failure; an empty function gives the draws back
// to OpenSSL. Linking this in is what lets a test program replace the source
// at all: the shipped program has no such switch.
using RandomSource = std::function<bool(std::span<std::uint8_t>)>;
void setRandomSource(RandomSource source);

} // namespace tovrin::testing
