#include "core/mail/EmailOtpExtractor.hpp"

#include "core/base/Regex.hpp"
#include "core/base/Text.hpp"

#include <algorithm>
#include <array>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace tovrin::EmailOtpExtractor {
namespace {

constexpr std::array<std::string_view, 24> verificationKeywords = {
    "verification", "verify",        "passcode",     "one-time",
    "one time",     "otp",           "login code",   "sign-in code",
    "sign in code", "security code", "auth code",    "confirmation code",
    "magic link",   "sign in to",    "log in to",    "confirm your",
    "验证码",       "校验码",        "动态码",       "安全码",
    "一次性密码",   "登录确认",      "验证您的邮箱", "确认登录"};

// Links that are never the sign-in link: footers, social profiles, assets.
// Hosts are matched with their slashes where a bare name would also hit
// ordinary hosts ("t.co" is inside "microsoft.com").
constexpr std::array<std::string_view, 20> linkExclusions = {"unsubscribe",
                                                             "privacy",
                                                             "terms",
                                                             "help.",
                                                             "support.",
                                                             "twitter.com",
                                                             "//t.co/",
                                                             "facebook.com",
                                                             "instagram.com",
                                                             "linkedin.com",
                                                             "github.com/settings",
                                                             ".png",
                                                             ".jpg",
                                                             ".jpeg",
                                                             ".gif",
                                                             ".svg",
                                                             ".css",
                                                             ".js",
                                                             "fonts.",
                                                             "mailto:"};

constexpr std::array<std::string_view, 14> linkScoreWords = {
    "verify",  "login",    "signin", "sign-in", "log-in", "magic",    "auth",
    "confirm", "activate", "token=", "code=",   "otp=",   "callback", "session"};

// Our own patterns run over outside text, so they carry the time limit; one
// that runs out of time counts as not matching.
std::optional<Regex> fixedPattern(std::string_view pattern) {
    return Regex::tryCompile(pattern, {.timeLimit = fixedPatternTimeLimit});
}

const std::array<std::optional<Regex>, 4>& codePatterns() {
    static const std::array<std::optional<Regex>, 4> patterns = {
        fixedPattern(
            R"((?i)(?:verification\s*code|security\s*code|login\s*code|sign[\s-]*in\s*code|one[\s-]*time\s*(?:code|password|passcode)|passcode|auth(?:entication)?\s*code|confirmation\s*code|otp)\s*(?:is|:|：|\s){1,6}\b([A-Z0-9]{4,8}|[0-9]{3}[\s\-][0-9]{3})\b)"),
        fixedPattern(
            R"((?:验证码|校验码|动态码|安全码|动态密码|登录码)\s*(?:为|是|:|：|】|】\s*|\s){0,6}([0-9]{4,8}|[0-9]{3}[\s\-][0-9]{3}))"),
        fixedPattern(
            R"((?i)\b([0-9]{4,8})\b\s*(?:is your|is the)\s*(?:verification|security|login|sign[\s-]*in|one[\s-]*time|confirmation)?\s*(?:code|otp|passcode))"),
        fixedPattern("【([0-9]{4,8})】"),
    };
    return patterns;
}

std::optional<RegexMatch> firstMatchOrNone(const std::optional<Regex>& pattern,
                                           const icu::UnicodeString& subject) {
    if (!pattern) {
        return std::nullopt;
    }
    try {
        return pattern->firstMatch(subject);
    } catch (const RegexTimeoutError&) {
        return std::nullopt;
    }
}

// A code as written ("123 456", "123-456") without its separators. Every
// white-space character goes, not only the space: the patterns allow any
// between the two halves, and a tab or line break is never part of a code.
std::string cleanedCode(std::string_view candidate) {
    std::string cleaned;
    const auto* bytes = reinterpret_cast<const uint8_t*>(candidate.data());
    const auto length = static_cast<int32_t>(candidate.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c == '-' || (c >= 0 && u_isUWhiteSpace(c))) {
            continue;
        }
        cleaned.append(candidate.substr(start, i - start));
    }
    return cleaned;
}

std::optional<std::string> codeOf(const std::optional<RegexMatch>& match,
                                  const icu::UnicodeString& subject) {
    if (!match || !match->matched(1)) {
        return std::nullopt;
    }
    std::string code = cleanedCode(match->text(subject, 1));
    if (!isPlausibleCode(code)) {
        return std::nullopt;
    }
    return code;
}

bool isNewline(UChar32 c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

std::optional<std::string> bodyLineCode(std::string_view body) {
    static const std::optional<Regex> wholeLine = fixedPattern("^[0-9]{4,8}$");
    const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
    const auto length = static_cast<int32_t>(body.size());
    int32_t lineStart = 0;
    for (int32_t i = 0; i <= length;) {
        const int32_t at = i;
        UChar32 c = 0;
        if (i < length) {
            U8_NEXT(bytes, i, length, c);
        } else {
            ++i;
        }
        if (at < length && !isNewline(c)) {
            continue;
        }
        const std::string line = cleanedCode(text::trimmed(body.substr(lineStart, at - lineStart)));
        lineStart = i;
        if (line.empty() || line.size() > 8) {
            continue;
        }
        const icu::UnicodeString value = text::toUnicode(line);
        if (const auto match = firstMatchOrNone(wholeLine, value); match && match->start() == 0 &&
                                                                   match->end() == value.length() &&
                                                                   isPlausibleCode(line)) {
            return line;
        }
    }
    return std::nullopt;
}

std::optional<std::string> magicLink(std::string_view body, bool likelyVerificationEmail) {
    static const std::optional<Regex> link = fixedPattern(R"(https?://[^\s<>"')\]]+)");
    if (!link || body.find("http") == std::string_view::npos) {
        return std::nullopt;
    }
    const icu::UnicodeString text = text::toUnicode(body);
    std::vector<RegexMatch> matches;
    try {
        matches = link->allMatches(text);
    } catch (const RegexTimeoutError&) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    int bestScore = 0;
    const int threshold = likelyVerificationEmail ? 1 : 4;
    for (const auto& match : matches) {
        std::string candidate = match.text(text);
        while (!candidate.empty() &&
               std::string_view(".,;!?").find(candidate.back()) != std::string_view::npos) {
            candidate.pop_back();
        }
        const std::string lower = text::lowercased(candidate);
        const auto holds = [&](std::string_view part) {
            return lower.find(part) != std::string::npos;
        };
        if (std::any_of(linkExclusions.begin(), linkExclusions.end(), holds)) {
            continue;
        }
        int score = 2 * static_cast<int>(
                            std::count_if(linkScoreWords.begin(), linkScoreWords.end(), holds));
        if (holds("token=") || holds("magic")) {
            score += 3;
        } else if (holds("verify")) {
            score += 3;
        }
        if (text::characterCount(candidate) > 45) {
            score += 1;
        }
        if (score > threshold && score > bestScore) {
            best = std::move(candidate);
            bestScore = score;
        }
    }
    return best;
}

} // namespace

RegexOtpResult extract(std::string_view subject, std::string_view body) {
    std::string joined;
    joined.reserve(subject.size() + 1 + body.size());
    joined.append(subject).append("\n").append(body);
    const std::string lower = text::lowercased(joined);
    RegexOtpResult result;
    result.likelyVerificationEmail = std::any_of(
        verificationKeywords.begin(), verificationKeywords.end(),
        [&](std::string_view keyword) { return lower.find(keyword) != std::string::npos; });
    result.otpCode = extractCode(subject, body, result.likelyVerificationEmail);
    result.magicLink = magicLink(body, result.likelyVerificationEmail);
    return result;
}

std::optional<std::string> extractCode(std::string_view subject, std::string_view body,
                                       bool likelyVerificationEmail) {
    const icu::UnicodeString texts[] = {text::toUnicode(subject), text::toUnicode(body)};
    for (const auto& text : texts) {
        for (const auto& pattern : codePatterns()) {
            if (auto code = codeOf(firstMatchOrNone(pattern, text), text)) {
                return code;
            }
        }
    }
    if (!likelyVerificationEmail) {
        return std::nullopt;
    }
    static const std::optional<Regex> sixDigits = fixedPattern(R"(\b([0-9]{6})\b)");
    if (auto code = codeOf(firstMatchOrNone(sixDigits, texts[0]), texts[0])) {
        return code;
    }
    return bodyLineCode(body);
}

bool isPlausibleCode(std::string_view candidate) {
    const std::size_t characters = text::characterCount(candidate);
    if (characters < 4 || characters > 8) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(candidate.data());
    const auto length = static_cast<int32_t>(candidate.size());
    bool hasNumber = false;
    for (int32_t i = 0; i < length && !hasNumber;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        hasNumber = c >= 0 && u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
    }
    if (!hasNumber) {
        return false;
    }
    // Four characters that read as a year of this era are a date, not a code.
    if (characters == 4 && candidate.size() == 4) {
        std::string_view digits = candidate;
        if (digits.front() == '+' || digits.front() == '-') {
            digits.remove_prefix(1);
        }
        if (!digits.empty() && std::all_of(digits.begin(), digits.end(),
                                           [](char c) { return c >= '0' && c <= '9'; })) {
            int value = 0;
            for (const char c : digits) {
                value = value * 10 + (c - '0');
            }
            if (candidate.front() == '-') {
                value = -value;
            }
            if (value >= 1990 && value <= 2039) {
                return false;
            }
        }
    }
    return true;
}

} // namespace tovrin::EmailOtpExtractor
