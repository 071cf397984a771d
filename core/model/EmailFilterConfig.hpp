#pragma once

#include "core/base/Json.hpp"
#include "core/model/EmailFilterMode.hpp"
#include "core/model/EmailFilterRule.hpp"

#include <vector>

namespace tovrin {

// The user's e-mail filter.
struct EmailFilterConfig {
    bool enabled = false; // the rules are applied
    bool otpOnly = true;  // only verification mails pass
    EmailFilterMode mode = EmailFilterMode::allow;
    std::vector<EmailFilterRule> rules{}; // in the user's order

    bool operator==(const EmailFilterConfig&) const = default;
};

// Every key is optional: a missing or null key takes its default.
template <> struct json::Codec<EmailFilterConfig> {
    static EmailFilterConfig decode(const Value& value);
    static void encode(Writer& writer, const EmailFilterConfig& config);
};

} // namespace tovrin
