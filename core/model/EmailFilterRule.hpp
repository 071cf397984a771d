#pragma once

#include "core/base/Json.hpp"
#include "core/model/EmailFilterField.hpp"

#include <string>

namespace tovrin {

// One rule of the e-mail filter. Callers creating a rule give it a new id
// from newItemId().
struct EmailFilterRule {
    std::string id{};
    EmailFilterField field = EmailFilterField::subject;
    std::string pattern{}; // a regular expression, matched without regard to case
    bool enabled = true;

    bool operator==(const EmailFilterRule&) const = default;
};

// Every key is optional; a rule stored without an id gets a new one on
// every read until the vault is saved again. The pattern is not checked here.
template <> struct json::Codec<EmailFilterRule> {
    static EmailFilterRule decode(const Value& value);
    static void encode(Writer& writer, const EmailFilterRule& rule);
};

} // namespace tovrin
