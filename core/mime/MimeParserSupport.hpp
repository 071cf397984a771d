#pragma once

#include "core/base/Regex.hpp"

#include <optional>
#include <string>
#include <string_view>

// Helpers the MIME parser's sources share; not part of its interface.
namespace tovrin::MimeParser::support {

constexpr std::string_view spacesAndTabs = " \t";

inline std::string_view trimmedSpacesAndTabs(std::string_view text) {
    const auto begin = text.find_first_not_of(spacesAndTabs);
    if (begin == std::string_view::npos) {
        return {};
    }
    const auto end = text.find_last_not_of(spacesAndTabs);
    return text.substr(begin, end - begin + 1);
}

inline bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Calls `line` for each line of the text; CR LF, CR and LF all end a line.
template <typename Visit> void forEachLine(std::string_view text, Visit&& line) {
    const std::size_t size = text.size();
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        while (end < size && text[end] != '\r' && text[end] != '\n') {
            ++end;
        }
        line(text.substr(start, end - start));
        if (end == size) {
            return;
        }
        start = end + ((text[end] == '\r' && end + 1 < size && text[end + 1] == '\n') ? 2 : 1);
    }
}

// A fixed pattern over outside text: a step whose pattern runs out of time
// leaves its input as it was, like one whose pattern does not compile.
inline icu::UnicodeString replaceOrKeep(const std::optional<Regex>& pattern,
                                        const icu::UnicodeString& subject,
                                        const icu::UnicodeString& replacement) {
    if (!pattern) {
        return subject;
    }
    try {
        return pattern->replaceAll(subject, replacement);
    } catch (const RegexTimeoutError&) {
        return subject;
    }
}

inline std::optional<Regex> fixedPattern(std::string_view pattern) {
    return Regex::tryCompile(pattern, {.timeLimit = fixedPatternTimeLimit});
}

} // namespace tovrin::MimeParser::support
