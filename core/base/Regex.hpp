#pragma once

#include "core/base/CoreError.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <vector>

namespace tovrin {

class RegexSyntaxError : public CoreError {
public:
    std::string description() const override { return "正则表达式无效"; }
};

// A match ran past its time limit: the pattern backtracks without end on
// this text. Callers decide what that means (a filter rule counts as not
// matched); it never stalls the caller.
class RegexTimeoutError : public CoreError {
public:
    std::string description() const override { return "正则表达式匹配超时"; }
};

struct RegexOptions {
    bool caseInsensitive = false;
    // ICU's match-engine time steps, about a millisecond each; 0 is none.
    std::int32_t timeLimit = 0;
};

// Time limits for patterns that users or models wrote, and for our own
// patterns when they run over outside text (mail bodies of any size).
inline constexpr std::int32_t untrustedPatternTimeLimit = 200;
inline constexpr std::int32_t fixedPatternTimeLimit = 2000;

struct RegexMatch {
    // UTF-16 positions into the subject; a group that did not take part is
    // {-1, -1}. Group 0 is the whole match.
    std::vector<std::pair<std::int32_t, std::int32_t>> groups;

    std::int32_t start() const { return groups[0].first; }
    std::int32_t end() const { return groups[0].second; }
    bool matched(std::size_t group) const {
        return group < groups.size() && groups[group].first >= 0;
    }
    // The group's text in UTF-8 (empty when it did not take part).
    std::string text(const icu::UnicodeString& subject, std::size_t group = 0) const;
};

// An ICU regular expression (ICU syntax, as written), compiled once and
// usable from any thread.
class Regex {
public:
    // Throws RegexSyntaxError for a pattern that does not compile.
    explicit Regex(std::string_view pattern, RegexOptions options = {});

    static std::optional<Regex> tryCompile(std::string_view pattern, RegexOptions options = {});

    // The first match at or after `from`; throws RegexTimeoutError.
    std::optional<RegexMatch> firstMatch(const icu::UnicodeString& subject,
                                         std::int32_t from = 0) const;
    std::optional<RegexMatch> firstMatch(std::string_view subject) const;
    std::optional<RegexMatch> firstMatch(const char* subject) const {
        return firstMatch(std::string_view(subject));
    }

    // Every non-overlapping match, in order; throws RegexTimeoutError.
    std::vector<RegexMatch> allMatches(const icu::UnicodeString& subject) const;

    // The subject with every non-overlapping match replaced by `replacement`,
    // taken literally ("$1" is not a group); throws RegexTimeoutError.
    icu::UnicodeString replaceAll(const icu::UnicodeString& subject,
                                  const icu::UnicodeString& replacement) const;

    bool matchesSomewhere(const icu::UnicodeString& subject) const {
        return firstMatch(subject).has_value();
    }
    bool matchesSomewhere(std::string_view subject) const {
        return firstMatch(subject).has_value();
    }
    bool matchesSomewhere(const char* subject) const {
        return firstMatch(std::string_view(subject)).has_value();
    }

private:
    std::unique_ptr<icu::RegexMatcher> matcher(const icu::UnicodeString& subject) const;

    std::shared_ptr<const icu::RegexPattern> pattern_;
    RegexOptions options_;
};

} // namespace tovrin
