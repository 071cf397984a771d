#include "core/mail/EmailFilterEvaluator.hpp"

#include "core/base/Regex.hpp"
#include "core/base/Text.hpp"

namespace tovrin::EmailFilterEvaluator {

EmailFilterEvaluation evaluate(const EmailFilterConfig& config, std::string_view from,
                               std::string_view to, std::string_view subject, std::string_view body,
                               bool isVerification) {
    EmailFilterEvaluation evaluation;
    bool anyActive = false;
    for (const EmailFilterRule& rule : config.rules) {
        if (!rule.enabled) {
            continue;
        }
        const std::string pattern = text::trimmed(rule.pattern);
        if (pattern.empty()) {
            continue;
        }
        anyActive = true;
        // Patterns come from the user or from a model and run over outside
        // mail, so each search is bounded in time.
        const auto regex = Regex::tryCompile(
            pattern, {.caseInsensitive = true, .timeLimit = untrustedPatternTimeLimit});
        if (!regex) {
            evaluation.invalidRuleIds.insert(rule.id);
            continue;
        }
        std::string_view field;
        switch (rule.field) {
        case EmailFilterField::from:
            field = from;
            break;
        case EmailFilterField::to:
            field = to;
            break;
        case EmailFilterField::subject:
            field = subject;
            break;
        case EmailFilterField::body:
            field = body;
            break;
        }
        try {
            if (regex->matchesSomewhere(field)) {
                evaluation.matchedRuleIds.insert(rule.id);
            }
        } catch (const RegexTimeoutError&) {
            evaluation.invalidRuleIds.insert(rule.id);
        }
    }

    const bool passesOtp = isVerification || !config.otpOnly;
    if (!config.enabled || !anyActive) {
        evaluation.accepted = passesOtp;
    } else if (config.mode == EmailFilterMode::allow) {
        evaluation.accepted = passesOtp && !evaluation.matchedRuleIds.empty();
    } else {
        evaluation.accepted = passesOtp && evaluation.matchedRuleIds.empty();
    }
    return evaluation;
}

} // namespace tovrin::EmailFilterEvaluator
