/*
 * Turns a model's free-form reply into a filter configuration. parseFilterReply has the reply
 * reduced to its JSON object, decodes that through the codecs defined here, then normalises the
 * mode and each rule. Fields the model left out fall back to the caller's current settings or to
 * fixed defaults. Text that does not decode leaves as AIExtractorError::invalidJSON.
 */
#include "core/ai/AIExtractor.hpp"
#include "core/ai/AIExtractorSupport.hpp"
#include "core/base/ItemId.hpp"
#include "core/base/Json.hpp"
#include "core/base/Text.hpp"

#include <string>
#include <vector>

// Reading a model's replies: the JSON inside them and the filter rules.
namespace tovrin::AIExtractor {
namespace {

// What the model may send, before any defaults. Optionals keep "left out" apart from an explicit
// false, and the OTP switch is held under both spellings so that parseFilterReply can rank them.
struct RawFilterPayload {
    std::optional<bool> enabled;
    std::optional<bool> otpOnlySnake;
    std::optional<bool> otpOnlyCamel;
    std::optional<std::string> mode;
    std::optional<std::vector<RawRule>> rules;
    std::optional<std::string> summary;
};

} // namespace
} // namespace tovrin::AIExtractor

namespace tovrin::json {

// The codecs must be specialised before decodeReply instantiates them further down, and in the
// namespace of Codec; hence the namespace is left and reopened around them.
template <> struct Codec<AIExtractor::RawRule> {
    static AIExtractor::RawRule decode(const Value& value) {
        const ObjectReader reader(value);
        return {.field = reader.optional<std::string>("field"),
                .pattern = reader.optional<std::string>("pattern"),
                .enabled = reader.optional<bool>("enabled")};
    }
};

template <> struct Codec<AIExtractor::RawFilterPayload> {
    static AIExtractor::RawFilterPayload decode(const Value& value) {
        const ObjectReader reader(value);
        return {.enabled = reader.optional<bool>("enabled"),
                .otpOnlySnake = reader.optional<bool>("otp_only"),
                .otpOnlyCamel = reader.optional<bool>("otpOnly"),
                .mode = reader.optional<std::string>("mode"),
                .rules = reader.optional<std::vector<AIExtractor::RawRule>>("rules"),
                .summary = reader.optional<std::string>("summary")};
    }
};

} // namespace tovrin::json

namespace tovrin::AIExtractor {
// The helpers every source of the client shares.
using namespace support;

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// `at` must not exceed text.size(), or the unsigned subtraction wraps round. `word` must be lower
// case already, because only the text is folded.
bool startsWithIgnoringAsciiCase(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = text[at + i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != word[i]) {
            return false;
        }
    }
    return true;
}

std::size_t findIgnoringAsciiCase(std::string_view text, std::string_view word, std::size_t from) {
    // Adding on the left keeps a text shorter than the word from wrapping below zero; the loop
    // then does not run.
    for (std::size_t at = from; at + word.size() <= text.size(); ++at) {
        if (startsWithIgnoringAsciiCase(text, at, word)) {
            return at;
        }
    }
    return std::string_view::npos;
}

// Removes each "<think>" up to the next "</think>" (any case). A scan by
// hand rather than a regular expression keeps a long reply linear.
std::string withoutThinkBlocks(std::string_view text) {
    constexpr std::string_view open = "<think>";
    constexpr std::string_view close = "</think>";
    std::string result;
    std::size_t position = 0;
    while (true) {
        const std::size_t start = findIgnoringAsciiCase(text, open, position);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = findIgnoringAsciiCase(text, close, start + open.size());
        if (end == std::string_view::npos) {
            // An unclosed block is kept, tag included, by the final append.
            break; // no later block can close either
        }
        // For "a<think>x</think>b" start is 1 and end is 9, so "a" is copied, position becomes 17
        // and the last append adds "b".
        result.append(text.substr(position, start - position));
        position = end + close.size();
    }
    result.append(text.substr(position));
    return result;
}

} // namespace

// Strips think blocks first, since they may hold braces or fences of their own, then a surrounding
// code fence, then any prose around the outermost braces.
std::string cleanJSONText(std::string_view reply) {
    std::string text = text::trimmed(withoutThinkBlocks(reply));

    constexpr std::string_view fence = "```";
    if (text.starts_with(fence)) {
        // The opening fence with its language word; the white space after
        // both fences goes with the trim below.
        std::size_t bodyStart = fence.size();
        while (bodyStart < text.size() && isAsciiLetter(text[bodyStart])) {
            ++bodyStart;
        }
        text = text::trimmed(std::string_view(text).substr(bodyStart));
        // The closing fence is optional, as a reply can be cut short.
        if (text.ends_with(fence)) {
            text.resize(text.size() - fence.size());
        }
        text = text::trimmed(text);
    }

    // "Sure: {"a":1} done" becomes {"a":1}. Without a usable pair of braces the text goes on as it
    // is, so that a decoding error can show it.
    const std::size_t firstOpen = text.find('{');
    const std::size_t lastClose = text.rfind('}');
    if (firstOpen != std::string::npos && lastClose != std::string::npos &&
        lastClose >= firstOpen) {
        return text.substr(firstOpen, lastClose - firstOpen + 1);
    }
    return text;
}

// Gives nothing for a rule without a usable pattern, and the caller then skips that rule instead
// of rejecting the reply.
std::optional<EmailFilterRule> makeFilterRule(const RawRule& raw) {
    const auto pattern = text::trimmedIfPresent(raw.pattern);
    if (!pattern) {
        return std::nullopt;
    }
    const std::string field = raw.field ? text::lowercased(text::trimmed(*raw.field)) : "";
    // A missing or unknown field name means the subject.
    EmailFilterField ruleField = EmailFilterField::subject;
    if (field == "from" || field == "sender") {
        ruleField = EmailFilterField::from;
    } else if (field == "to" || field == "recipient") {
        ruleField = EmailFilterField::to;
    } else if (field == "body" || field == "content" || field == "text") {
        ruleField = EmailFilterField::body;
    }
    // The id is made here; RawRule has no place for one from the model.
    return EmailFilterRule{.id = newItemId(),
                           .field = ruleField,
                           .pattern = *pattern,
                           .enabled = raw.enabled.value_or(true)};
}

GeneratedFilterConfig parseFilterReply(std::string_view reply, bool currentOtpOnly,
                                       EmailFilterMode currentMode) {
    const std::string cleaned = cleanJSONText(reply);
    const auto payload = decodeReply<RawFilterPayload>(cleaned);

    // A missing or unrecognised mode word leaves the current mode in force.
    EmailFilterMode mode = currentMode;
    if (payload.mode) {
        const std::string word = text::lowercased(text::trimmed(*payload.mode));
        if (word == "deny" || word == "block" || word == "blacklist") {
            mode = EmailFilterMode::deny;
        } else if (word == "allow" || word == "whitelist") {
            mode = EmailFilterMode::allow;
        }
    }
    std::vector<EmailFilterRule> rules;
    // A missing list counts as an empty one: the current rules are not passed in, so they cannot
    // be kept here.
    for (const RawRule& raw : payload.rules.value_or(std::vector<RawRule>{})) {
        if (auto rule = makeFilterRule(raw)) {
            rules.push_back(std::move(*rule));
        }
    }
    GeneratedFilterConfig generated;
    generated.config.enabled = payload.enabled.value_or(true);
    // The snake-case spelling wins: otp_only false with otpOnly true gives false. The current
    // setting counts only when both are absent.
    generated.config.otpOnly =
        payload.otpOnlySnake.value_or(payload.otpOnlyCamel.value_or(currentOtpOnly));
    generated.config.mode = mode;
    generated.config.rules = std::move(rules);
    const auto summary = text::trimmedIfPresent(payload.summary);
    // Counts the stored rules, because the local vector has been moved from, and so leaves out
    // those that were dropped.
    generated.summary =
        summary ? *summary : "已生成 " + std::to_string(generated.config.rules.size()) + " 条规则";
    return generated;
}
} // namespace tovrin::AIExtractor
