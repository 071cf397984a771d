#pragma once

#include <set>
#include <string>

namespace tovrin {

// The verdict of the e-mail filter on one mail, and which rules took part.
struct EmailFilterEvaluation {
    bool accepted = false;
    // Enabled rules with a usable, non-blank pattern that match their field.
    std::set<std::string> matchedRuleIds;
    // Enabled rules whose non-blank pattern does not compile, or ran out of
    // time on this mail.
    std::set<std::string> invalidRuleIds;

    bool operator==(const EmailFilterEvaluation&) const = default;
};

} // namespace tovrin
