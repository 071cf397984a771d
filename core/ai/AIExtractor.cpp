/*
 * Builds chat-completions requests, sends them and turns the model's replies into typed results.
 * The connection test, the mail extraction and the filter generation each check the configuration,
 * compose a user text and go through `chat`, which alone builds the HTTP request and handles the
 * key. Mail and filter replies are decoded in two stages: first the endpoint's envelope, then the
 * JSON the model wrote inside it. The codecs stand between the two halves of the namespace because
 * they need the raw types complete and must be declared before the functions that decode with
 * them.
 */
#include "core/ai/AIExtractor.hpp"

#include "core/ai/AIExtractorSupport.hpp"
#include "core/base/Json.hpp"
#include "core/base/Text.hpp"
#include "core/base/Url.hpp"
#include "core/net/HttpClient.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace tovrin::AIExtractor {
// The helpers every source of the client shares.
using namespace support;

namespace {

constexpr std::string_view chatCompletionsPath = "/chat/completions";

// How much of an error body and of a mail body go into texts and requests.
constexpr std::size_t errorBodyCharacters = 240;
// The model sees only this much of a mail, so a code further down stays unseen.
constexpr std::size_t mailBodyCharacters = 3500;
// A chat reply is a few KiB of JSON; far more is a server gone wrong.
constexpr std::size_t maxReplySize = 4 * 1024 * 1024;

// The JSON shape asked for here is not checked; testConnection hands back the text as it came.
constexpr std::string_view connectionTestSystemText =
    R"(Respond with a short JSON object: {"ok": true, "reply": "connected"}.)";

// The keys named here are the ones Codec<RawPayload> reads, so change both together. They are read
// as optional there: a renamed key would show up as a missing value, not as an error.
constexpr std::string_view extractorSystemText =
    "You are a precise email verification-code & magic-link extractor.\n"
    "Analyze the email and return ONLY a single valid JSON object (no markdown fences, no "
    "commentary) with exact keys:\n"
    "{\n"
    "  \"is_verification\": boolean,\n"
    "  \"issuer\": string or null,\n"
    "  \"otp_code\": string or null,\n"
    "  \"magic_link\": string or null,\n"
    "  \"summary\": string or null,\n"
    "  \"expires_hint\": string or null\n"
    "}\n"
    "Rules:\n"
    "- \"is_verification\": true ONLY if the email contains a "
    "login/signup/2FA/password-reset/security verification code or magic login/verification "
    "link. False for marketing, newsletters, receipts, shipping, or normal notifications.\n"
    "- \"issuer\": clean brand or service name (e.g., \"GitHub\", \"Google\", \"Apple\", "
    "\"Slack\", "
    "\"Cursor\").\n"
    "- \"otp_code\": exact verification code without spaces (e.g., \"482910\" or \"A7K9P2\"), "
    "or null if none.\n"
    "- \"magic_link\": the exact verification/login URL if present (never "
    "unsubscribe/help/homepage links), or null.\n"
    "- \"summary\": ultra-short Chinese summary under 22 chars (e.g., \"GitHub 登录验证码\" or "
    "\"Cursor 邮箱登录链接\").\n"
    "- \"expires_hint\": short expiry hint if mentioned (e.g., \"10分钟内有效\"), or null.";

// The names `enabled`, `otp_only` and `mode` recur in the user text that generateFilterConfig
// writes, so the model can match the current settings to the keys it must return.
constexpr std::string_view filterGeneratorSystemText =
    "You are an email regex filter rule generator for a 2FA verification-code manager.\n"
    "Convert the user's natural-language requirement into a valid JSON object (no markdown "
    "fences, no commentary) with exact keys:\n"
    "{\n"
    "  \"enabled\": true,\n"
    "  \"otp_only\": boolean,\n"
    "  \"mode\": \"allow\" | \"deny\",\n"
    "  \"rules\": [{\n"
    "    \"field\": \"from\" | \"to\" | \"subject\" | \"body\",\n"
    "    \"pattern\": \"valid ICU regex\",\n"
    "    \"enabled\": true\n"
    "  }],\n"
    "  \"summary\": \"concise summary in the user's language (<= 40 chars)\"\n"
    "}\n"
    "Rules:\n"
    "- Use valid case-insensitive ICU regular expressions (no leading/trailing slashes like "
    "/foo/).\n"
    "- Escape dots in domains, e.g. `github\\.com`.\n"
    "- Keep patterns clean and practical; combine related domains or keywords with `|` when "
    "appropriate.\n"
    "- `mode`: \"allow\" = whitelist (only keep/accept matching emails), \"deny\" = blacklist "
    "(block/ignore matching emails).\n"
    "- Set `otp_only` to true when the user only wants verification-code or login-link emails.";

// Optional members keep "left out" apart from false, which `extract` needs for its fallbacks. The
// prompt does not ask for `has_otp`; it is accepted as a second way to state the verdict.
struct RawPayload {
    std::optional<bool> isVerification;
    std::optional<bool> hasOtp;
    std::optional<std::string> issuer;
    std::optional<std::string> otpCode;
    std::optional<std::string> magicLink;
    std::optional<std::string> summary;
    std::optional<std::string> expiresHint;
};

// Optional, so that a reply without content reaches the check in `chat` and is reported as an
// empty response.
struct ChatMessage {
    std::optional<std::string> content;
};

struct ChatChoice {
    ChatMessage message;
};

struct ChatResponse {
    std::vector<ChatChoice> choices;
};

} // namespace
} // namespace tovrin::AIExtractor

namespace tovrin::json {

// Only decoding is provided, as these types are read and never written here. The designated
// initialisers must keep the member order of RawPayload.
template <> struct Codec<AIExtractor::RawPayload> {
    static AIExtractor::RawPayload decode(const Value& value) {
        const ObjectReader reader(value);
        return {.isVerification = reader.optional<bool>("is_verification"),
                .hasOtp = reader.optional<bool>("has_otp"),
                .issuer = reader.optional<std::string>("issuer"),
                .otpCode = reader.optional<std::string>("otp_code"),
                .magicLink = reader.optional<std::string>("magic_link"),
                .summary = reader.optional<std::string>("summary"),
                .expiresHint = reader.optional<std::string>("expires_hint")};
    }
};

template <> struct Codec<AIExtractor::ChatMessage> {
    static AIExtractor::ChatMessage decode(const Value& value) {
        return {.content = ObjectReader(value).optional<std::string>("content")};
    }
};

// Unlike the content inside it, the message itself is required.
template <> struct Codec<AIExtractor::ChatChoice> {
    static AIExtractor::ChatChoice decode(const Value& value) {
        return {.message = ObjectReader(value).required<AIExtractor::ChatMessage>("message")};
    }
};

// The list is required but may be empty; `chat` checks for that before it takes the first entry.
template <> struct Codec<AIExtractor::ChatResponse> {
    static AIExtractor::ChatResponse decode(const Value& value) {
        return {.choices =
                    ObjectReader(value).required<std::vector<AIExtractor::ChatChoice>>("choices")};
    }
};

} // namespace tovrin::json

namespace tovrin::AIExtractor {
namespace {

// `chat` does not call this, so code that calls `chat` directly has only the URL check in front of
// the request.
void requireConfigured(const AIConfig& config) {
    if (!config.isConfigured()) {
        throw AIExtractorError::notConfigured();
    }
}

// Accepts a base address with or without the endpoint path: one ending in "/v1//" comes out ending
// in "/v1/chat/completions", and one that already ends in the path is kept.
std::string chatCompletionsURL(std::string_view baseURL) {
    std::string base = text::trimmed(baseURL);
    // Slashes go first; otherwise "/chat/completions/" would not match the path below and would
    // get it a second time.
    while (base.ends_with('/')) {
        base.pop_back();
    }
    if (!base.ends_with(chatCompletionsPath)) {
        base.append(chatCompletionsPath);
    }
    // Only web addresses with a host: the key must not go anywhere else.
    const auto url = Url::parse(base);
    // An empty setting is caught here as well: it has become the bare path, which has neither
    // scheme nor host.
    if (!url || !url->scheme || !url->hasHost()) {
        throw AIExtractorError::invalidURL();
    }
    // Schemes are case-insensitive, so "HTTPS" passes; the returned address keeps its own
    // spelling.
    const std::string scheme = text::lowercased(*url->scheme);
    if (scheme != "http" && scheme != "https") {
        throw AIExtractorError::invalidURL();
    }
    return base;
}

// A stored time-out of 0 or less would mean no limit at all; the
// configuration's own minimum stands in. Very large values are cut where the
// millisecond count would overflow.
std::chrono::milliseconds requestTimeout(std::int64_t timeoutSeconds) {
    constexpr std::int64_t minimumSeconds = 5;
    constexpr std::int64_t maximumSeconds = std::int64_t{1} << 30;
    // 0 and -4 give 5, 3 stays 3, and anything above 2^30 seconds, about 34 years, is cut to that.
    // The minimum replaces only values that are not positive.
    const std::int64_t seconds =
        timeoutSeconds <= 0 ? minimumSeconds : std::min(timeoutSeconds, maximumSeconds);
    return std::chrono::seconds(seconds);
}

} // namespace

std::string chat(const AIConfig& config, std::string_view systemText, std::string_view userText,
                 int maxTokens, std::stop_token stop) {
    HttpRequest request;
    request.method = "POST";
    request.url = chatCompletionsURL(config.baseURL);
    request.timeout = requestTimeout(config.timeoutSeconds);
    request.maxBodySize = maxReplySize;
    request.headers.push_back({"Content-Type", "application/json"});
    // The same trimmed key goes into the header and into both redactions below, so they search for
    // exactly what was sent.
    const std::string key = text::trimmed(config.apiKey);
    // Without a key the header is left out entirely, which suits endpoints that need none.
    if (!key.empty()) {
        request.headers.push_back({"Authorization", "Bearer " + key});
    }
    // Keys in ascending order, as the writer's objects have them.
    json::Writer body;
    body.beginObject();
    body.key("max_tokens");
    body.integer(maxTokens);
    body.key("messages");
    body.beginArray();
    // The array order is the order of the conversation, so the system text must come first. Within
    // each message `content` precedes `role` to keep the keys ascending.
    for (const auto& [role, content] :
         {std::pair<std::string_view, std::string_view>{"system", systemText},
          {"user", userText}}) {
        body.beginObject();
        body.key("content");
        body.string(content);
        body.key("role");
        body.string(role);
        body.endObject();
    }
    body.endArray();
    body.key("model");
    body.string(text::trimmed(config.model));
    body.key("temperature");
    // Temperature 0 makes the replies as repeatable as the endpoint allows, which suits extraction
    // better than variety.
    body.number(0.0);
    body.endObject();
    request.body = body.take();

    const HttpResponse response = HttpClient::send(request, std::move(stop));
    // Anything outside 2xx is an error, including a redirect that arrives here as a response.
    if (response.statusCode < 200 || response.statusCode > 299) {
        // A peer may echo what it was sent; the key must not reach an error text.
        const std::string bodyText = text::isValidUtf8(response.body)
                                         ? text::withoutSecret(response.body, key)
                                         : std::string();
        // The key is removed before the text is cut: one that straddled character 240 would
        // otherwise leave a fragment that no longer matches. A body that is not valid UTF-8 gives
        // an empty text, and the status code alone describes the failure.
        throw AIExtractorError::httpError(response.statusCode,
                                          text::prefixCharacters(bodyText, errorBodyCharacters));
    }
    const auto decoded = json::decodeDocument<ChatResponse>(response.body);
    // The emptiness test must come first, since front() on an empty vector is undefined. Further
    // choices are ignored.
    if (decoded.choices.empty() || !decoded.choices.front().message.content) {
        throw AIExtractorError::emptyResponse();
    }
    std::string content = text::trimmed(*decoded.choices.front().message.content);
    // Content made of white space alone counts as no answer.
    if (content.empty()) {
        throw AIExtractorError::emptyResponse();
    }
    // An endpoint that echoes its request must not hand the key on either.
    return text::withoutSecret(std::move(content), key);
}

std::string testConnection(const AIConfig& config, std::stop_token stop) {
    requireConfigured(config);
    // Returns only after a 2xx status with non-empty content; every other outcome throws. The
    // reply is capped at 40 tokens.
    return text::trimmed(chat(config, connectionTestSystemText, "ping", 40, std::move(stop)));
}

AIEmailExtraction extract(std::string_view from, std::string_view senderDomain,
                          std::string_view subject, std::string_view body, const AIConfig& config,
                          std::stop_token stop, const Clock& now) {
    requireConfigured(config);
    // Only the body is shortened; sender, domain and subject go in whole.
    std::string userText = "From: ";
    userText.append(from)
        .append("\nSenderDomain: ")
        .append(senderDomain)
        .append("\nSubject: ")
        .append(subject)
        .append("\n\nBody:\n")
        .append(text::prefixCharacters(body, mailBodyCharacters));
    const std::string reply = chat(config, extractorSystemText, userText, 280, std::move(stop));

    // Models may wrap the object in a code fence or think block despite the prompt, so the
    // wrapping has to go before decoding.
    const std::string cleaned = cleanJSONText(reply);
    const auto payload = decodeReply<RawPayload>(cleaned);

    std::optional<std::string> code;
    if (payload.otpCode) {
        // Turns "482 910" into "482910". Only the space character is erased, so a hyphen inside a
        // code stays.
        std::string spaceless = *payload.otpCode;
        std::erase(spaceless, ' ');
        code = trimmedNonEmpty(spaceless);
    }
    std::optional<std::string> link = text::trimmedIfPresent(payload.magicLink);
    // The model's own verdict wins, then `has_otp`, and only without both does the presence of a
    // code or link decide. A reply holding just the code "482910" therefore counts as a
    // verification mail.
    const bool isVerification =
        payload.isVerification.value_or(payload.hasOtp.value_or(code || link));
    // Keeps the result consistent: a mail judged not to be a verification passes on no code or
    // link, even if the model named one. Issuer and summary are still passed on.
    if (!isVerification) {
        code.reset();
        link.reset();
    }
    // The clock is read after the reply has arrived, so the time is that of the result, not of the
    // request.
    return AIEmailExtraction::make({.isVerification = isVerification,
                                    .issuer = payload.issuer,
                                    .otpCode = code,
                                    .magicLink = link,
                                    .summary = payload.summary,
                                    .expiresHint = payload.expiresHint,
                                    .extractedAt = now()});
}

// The current settings and rules go into the user text, so a request can refer to them, for
// instance to extend a list.
GeneratedFilterConfig generateFilterConfig(std::string_view request,
                                           const EmailFilterConfig& current, const AIConfig& config,
                                           std::stop_token stop) {
    requireConfigured(config);
    std::string ruleLines;
    for (const EmailFilterRule& rule : current.rules) {
        // The line break goes before each rule but the first, so the list has no trailing one. A
        // rule comes out as "  - [on] from: github\.com".
        if (!ruleLines.empty()) {
            ruleLines += "\n";
        }
        ruleLines.append("  - [")
            .append(rule.enabled ? "on" : "off")
            .append("] ")
            .append(rawValue(rule.field))
            .append(": ")
            .append(rule.pattern);
    }
    // States outright that there are no rules instead of leaving a gap under the heading.
    if (ruleLines.empty()) {
        ruleLines = "  (none)";
    }
    std::string userText = "Current config:\nenabled=";
    userText.append(current.enabled ? "true" : "false")
        .append(", otp_only=")
        .append(current.otpOnly ? "true" : "false")
        .append(", mode=")
        .append(rawValue(current.mode))
        .append("\nrules:\n")
        .append(ruleLines)
        .append("\n\nUser request:\n")
        .append(text::trimmed(request));
    const std::string reply =
        chat(config, filterGeneratorSystemText, userText, 450, std::move(stop));
    // The reply is handed over as it is; the cleaning that `extract` does itself is not done here.
    // The old rules do not go along, so one that the model leaves out is not put back at this
    // point.
    return parseFilterReply(reply, current.otpOnly, current.mode);
}

} // namespace tovrin::AIExtractor
