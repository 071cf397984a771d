#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovrin::TotpEngine {

// An "issuer:account" label split at its first ":", both parts trimmed.
struct TotpLabel {
    std::string issuer;
    std::string account;
};

// Nothing when the label holds no ":".
std::optional<TotpLabel> splitLabel(std::string_view label);

} // namespace tovrin::TotpEngine
