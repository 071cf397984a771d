#pragma once

#include "core/mail/EmailFilterEvaluation.hpp"
#include "core/model/EmailFilterConfig.hpp"

#include <string_view>

// Decides whether a mail passes the user's e-mail filter.
namespace tovrin::EmailFilterEvaluator {

// Each enabled rule with a non-blank pattern is tried on its field
// (case-insensitive ICU search); the id sets are filled even when the
// filter is off, so a preview can show them. Never fails: a pattern that
// does not compile, or that runs out of time on this mail, matches nothing
// and is listed as invalid.
EmailFilterEvaluation evaluate(const EmailFilterConfig& config, std::string_view from,
                               std::string_view to, std::string_view subject, std::string_view body,
                               bool isVerification);

} // namespace tovrin::EmailFilterEvaluator
