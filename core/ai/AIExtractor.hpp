#pragma once

#include "core/ai/AIExtractorError.hpp"
#include "core/base/Date.hpp"
#include "core/model/AIConfig.hpp"
#include "core/model/AIEmailExtraction.hpp"
#include "core/model/EmailFilterConfig.hpp"

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

// The client of an OpenAI-compatible chat-completions endpoint: the
// connection test, the extraction of a code or sign-in link from one mail,
// and the generation of filter rules from a plain-language request.
//
// Every call blocks until the answer, the configuration's time-out or a stop
// request, and is safe to run in parallel with others. Transport failures
// come through as the HTTP client's errors; failures of the endpoint or of
// its reply as AIExtractorError. The API key goes only into the
// Authorization header and never into an error text.
namespace tovrin::AIExtractor {

// A filter configuration built from a model's reply, with the summary to
// show the user.
struct GeneratedFilterConfig {
    EmailFilterConfig config;
    std::string summary;

    bool operator==(const GeneratedFilterConfig&) const = default;
};

// One rule of a model's filter reply, as decoded; every key is optional.
struct RawRule {
    std::optional<std::string> field;
    std::optional<std::string> pattern;
    std::optional<bool> enabled;
};

// Sends a short request and gives the trimmed reply text unparsed.
std::string testConnection(const AIConfig& config, std::stop_token stop = {});

// Asks the model what kind of mail this is and which code or link it holds.
AIEmailExtraction extract(std::string_view from, std::string_view senderDomain,
                          std::string_view subject, std::string_view body, const AIConfig& config,
                          std::stop_token stop = {}, const Clock& now = systemNow);

// Turns a plain-language request into a filter configuration, starting from
// `current`.
GeneratedFilterConfig generateFilterConfig(std::string_view request,
                                           const EmailFilterConfig& current, const AIConfig& config,
                                           std::stop_token stop = {});

// One chat-completions request with a system and a user message; gives the
// first choice's content, trimmed.
std::string chat(const AIConfig& config, std::string_view systemText, std::string_view userText,
                 int maxTokens, std::stop_token stop = {});

// The JSON object inside a model's reply: think blocks and a code fence
// around it are removed, and so is text before the first "{" and after the
// last "}".
std::string cleanJSONText(std::string_view text);

// A rule from a model's reply, or nothing when it has no pattern.
std::optional<EmailFilterRule> makeFilterRule(const RawRule& raw);

// Reads a model's filter reply; what the reply leaves out keeps the current
// `otpOnly` and `mode`. Throws AIExtractorError::invalidJSON.
GeneratedFilterConfig parseFilterReply(std::string_view reply, bool currentOtpOnly,
                                       EmailFilterMode currentMode);

} // namespace tovrin::AIExtractor
