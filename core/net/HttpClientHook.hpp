#pragma once

#include <optional>
#include <string>

// The one way a program can make the HTTP client trust more than the
// system's certificate authorities. Only test programs define this function
// (their servers' throw-away CA); the shipped program has no definition, so
// the weak reference stays null and only the system's trust store counts.
// Hidden, so no library loaded at run time can supply it either.
namespace tovrin::HttpClientHook {

// A PEM file of further trusted certificates, or nothing.
[[gnu::weak, gnu::visibility("hidden")]] std::optional<std::string> extraTrustedCaFile();

} // namespace tovrin::HttpClientHook
