#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The one way a program can stand in for the system's random source. Only
// test programs define this function (to show that a failing source raises);
// the shipped program has no definition, so the weak reference stays null and
// every byte comes from OpenSSL. Hidden, so no library loaded at run time can
// supply it either.
namespace tovrin::SecureRandomHook {

// Fills `out` and tells whether that worked; nothing means "use the system's".
[[gnu::weak, gnu::visibility("hidden")]] std::optional<bool>
substituteFill(std::span<std::uint8_t> out);

} // namespace tovrin::SecureRandomHook
