/*
 * Runs ICU regular expressions over UTF-16 text. The constructor compiles the pattern once, and
 * each search then makes its own matcher from it, so no search position is kept between calls.
 * Results are copied out of the matcher as pairs of UTF-16 offsets, which RegexMatch::text() turns
 * back into UTF-8. Running out of time or stack throws, while other ICU failures during a search
 * read as no further match.
 */
#include "core/base/Regex.hpp"

#include "core/base/Text.hpp"

namespace tovrin {
namespace {

bool timedOut(UErrorCode status) {
    return status == U_REGEX_TIME_OUT || status == U_REGEX_STACK_OVERFLOW;
}

RegexMatch matchOf(const icu::RegexMatcher& matcher) {
    RegexMatch match;
    const int32_t count = matcher.groupCount();
    match.groups.reserve(static_cast<std::size_t>(count) + 1);
    for (int32_t group = 0; group <= count; ++group) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t start = matcher.start(group, status);
        const int32_t end = matcher.end(group, status);
        // Entry 0 is the whole match. A group that took no part in it has -1 for both ends.
        match.groups.emplace_back(U_SUCCESS(status) ? start : -1, U_SUCCESS(status) ? end : -1);
    }
    return match;
}

// Calls `visit` at each non-overlapping match in order; throws
// RegexTimeoutError when the matcher runs out of time.
template <typename Visit> void forEachMatch(icu::RegexMatcher& matcher, Visit&& visit) {
    while (true) {
        UErrorCode status = U_ZERO_ERROR;
        const bool found = matcher.find(status);
        // Tested before U_FAILURE, which also covers these codes and would pass off an interrupted
        // search as a finished one.
        if (timedOut(status)) {
            throw RegexTimeoutError();
        }
        if (U_FAILURE(status) || !found) {
            return;
        }
        visit();
    }
}

} // namespace

std::string RegexMatch::text(const icu::UnicodeString& subject, std::size_t group) const {
    if (!matched(group)) {
        return {};
    }
    // The offsets fit only the subject that was searched; end is exclusive.
    const auto [start, end] = groups[group];
    return text::toUtf8(subject.tempSubStringBetween(start, end));
}

Regex::Regex(std::string_view pattern, RegexOptions options) : options_(options) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    const uint32_t flags = options.caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(text::toUnicode(pattern), flags, parseError, status));
    if (U_FAILURE(status) || !compiled) {
        throw RegexSyntaxError();
    }
    pattern_ = std::move(compiled);
}

std::optional<Regex> Regex::tryCompile(std::string_view pattern, RegexOptions options) {
    try {
        return Regex(pattern, options);
    } catch (const RegexSyntaxError&) {
        return std::nullopt;
    }
}

// The matcher refers to `subject` without copying it, so the subject must outlive the matcher and
// stay unchanged.
std::unique_ptr<icu::RegexMatcher> Regex::matcher(const icu::UnicodeString& subject) const {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(subject, status));
    if (U_FAILURE(status) || !matcher) {
        throw RegexSyntaxError();
    }
    if (options_.timeLimit > 0) {
        matcher->setTimeLimit(options_.timeLimit, status);
    }
    return matcher;
}

std::optional<RegexMatch> Regex::firstMatch(const icu::UnicodeString& subject,
                                            std::int32_t from) const {
    auto m = matcher(subject);
    UErrorCode status = U_ZERO_ERROR;
    // `from` counts UTF-16 units; an offset outside the subject is an ICU failure and gives no
    // match.
    const bool found = m->find(from, status);
    if (timedOut(status)) {
        throw RegexTimeoutError();
    }
    if (U_FAILURE(status) || !found) {
        return std::nullopt;
    }
    return matchOf(*m);
}

std::optional<RegexMatch> Regex::firstMatch(std::string_view subject) const {
    // The offsets returned count units of the converted text, not bytes of `subject`.
    return firstMatch(text::toUnicode(subject));
}

std::vector<RegexMatch> Regex::allMatches(const icu::UnicodeString& subject) const {
    auto m = matcher(subject);
    std::vector<RegexMatch> matches;
    forEachMatch(*m, [&] { matches.push_back(matchOf(*m)); });
    return matches;
}

icu::UnicodeString Regex::replaceAll(const icu::UnicodeString& subject,
                                     const icu::UnicodeString& replacement) const {
    auto m = matcher(subject);
    icu::UnicodeString result;
    int32_t copied = 0;
    bool replaced = false;
    // `copied` is the end of the last match. Replacing "-" by "+" in "a-b-c" moves it from 0 to 2
    // to 4, and the tail "c" is added after the loop. The replacement goes in literally: "$1" is
    // not expanded.
    forEachMatch(*m, [&] {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t start = m->start(status);
        result.append(subject, copied, start - copied);
        result.append(replacement);
        copied = m->end(status);
        replaced = true;
    });
    if (!replaced) {
        return subject;
    }
    result.append(subject, copied, subject.length() - copied);
    return result;
}

} // namespace tovrin
