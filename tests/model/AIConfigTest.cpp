/*
 * Pins down the defaults, provider presets, timeout limits, decoding and readiness rule of
 * AIConfig. The preset test walks the enum's raw-value table, so a preset added there is tested
 * without a new case. AIConfig::make and JSON decoding follow different rules: make limits the
 * timeout, while decoding keeps what was stored. Readiness depends on the enabled flag, the
 * endpoint, the model and, for hosts that are not local, the key.
 */
#include "core/model/AIConfig.hpp"

#include "core/base/Url.hpp"
#include "support/DecodingExpectations.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

TEST(AIConfigTest, DefaultsPointAtTheOpenAiPreset) {
    const AIConfig config;
    // The values are positional: enabled, baseURL, apiKey, model, autoExtractOnSync,
    // timeoutSeconds. Reordering the struct's fields changes what this line means.
    EXPECT_EQ(config, (AIConfig{true, "https://api.openai.com/v1", "", "gpt-4o-mini", true, 20}));
    EXPECT_EQ(config.baseURL, baseURL(AIProviderPreset::openai));
    EXPECT_FALSE(config.isConfigured()); // a hosted endpoint needs a key
}

TEST(AIConfigTest, PresetsAreWellFormedEndpoints) {
    for (const auto& [preset, raw] : EnumRawValues<AIProviderPreset>::values) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(fromRawValue<AIProviderPreset>(raw), preset);
        EXPECT_FALSE(displayName(preset).empty());
        EXPECT_EQ(requiresApiKey(preset), preset != AIProviderPreset::ollama);
        // The custom preset supplies neither address nor model, so it must leave the loop before
        // the URL checks, which would fail on an empty string.
        if (preset == AIProviderPreset::custom) {
            EXPECT_EQ(baseURL(preset), "");
            EXPECT_EQ(defaultModel(preset), "");
            continue;
        }
        const std::optional<Url> url = Url::parse(baseURL(preset));
        // A fatal check, because the next lines dereference the optional.
        ASSERT_TRUE(url);
        EXPECT_EQ(url->scheme, preset == AIProviderPreset::ollama ? "http" : "https");
        EXPECT_EQ(url->path, preset == AIProviderPreset::openrouter ? "/api/v1" : "/v1");
        EXPECT_FALSE(defaultModel(preset).empty());
        // A preset's own key requirement agrees with the configuration test.
        const AIConfig keyless = AIConfig::make(
            {.baseURL = baseURL(preset), .apiKey = "", .model = defaultModel(preset)});
        // Ollama's address is on the loopback host, so it counts as configured without a key; the
        // hosted presets do not.
        EXPECT_EQ(keyless.isConfigured(), !requiresApiKey(preset));
    }
    EXPECT_EQ(Url::parse(baseURL(AIProviderPreset::ollama))->host, "127.0.0.1");
    EXPECT_EQ(fromRawValue<AIProviderPreset>("OpenAI"), std::nullopt);
}

TEST(AIConfigTest, MakeHoldsTheTimeOutWhileDecodingKeepsTheStoredValue) {
    struct Case {
        std::int64_t given;
        std::int64_t stored;
    };
    // Values outside 5 to 120 move to the nearer limit: 3 and -7 give 5, 500 gives 120. The limits
    // themselves pass unchanged.
    const Case cases[] = {{3, 5}, {5, 5}, {60, 60}, {120, 120}, {500, 120}, {-7, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(AIConfig::make({.timeoutSeconds = c.given}).timeoutSeconds, c.stored);
    }
    const AIConfig decoded = json::decodeDocument<AIConfig>(
        R"({"enabled":false,"baseURL":" b ","apiKey":"k","model":"m","autoExtractOnSync":false,"timeoutSeconds":500})");
    // The spaces around "b" and the out-of-range 500 both survive decoding, and survive writing
    // and reading again.
    EXPECT_EQ(decoded, (AIConfig{false, " b ", "k", "m", false, 500}));
    EXPECT_EQ(json::decodeDocument<AIConfig>(json::encodeDocument(decoded)), decoded);
}

TEST(AIConfigTest, DecodingRequiresAllSixKeys) {
    testing::expectEveryKeyRequired<AIConfig>(
        R"({"enabled":true,"baseURL":"b","apiKey":"k","model":"m","autoExtractOnSync":true,"timeoutSeconds":20})");
    EXPECT_EQ(
        testing::decodingFailure<AIConfig>(
            R"({"enabled":true,"baseURL":"b","apiKey":"k","model":"m","autoExtractOnSync":true,"timeoutSeconds":2.5})")
            .kind(),
        json::DecodingErrorKind::typeMismatch);
}

TEST(AIConfigTest, IsConfiguredNeedsEndpointModelAndAKeyUnlessLocal) {
    struct Case {
        const char* name;
        AIConfig config;
        bool configured;
    };
    // Blank means empty after trimming, so a key of " \n" is no key. The localhost row shows that
    // spaces around the URL do not hide a local host. The disabled row has everything else in
    // order, so only its flag can make it false.
    const Case cases[] = {
        {"hosted with key", {true, "https://api.example.com/v1", "sk-1", "m", true, 20}, true},
        {"hosted with blank key",
         {true, "https://api.example.com/v1", " \n", "m", true, 20},
         false},
        {"loopback without key", {true, "http://127.0.0.1:11434/v1", "", "qwen", true, 20}, true},
        {"localhost without key", {true, " http://localhost:8080/v1 ", "", "qwen", true, 20}, true},
        {"local names are case-sensitive", {true, "http://LOCALHOST/v1", "", "m", true, 20}, false},
        {"blank base URL", {true, "  ", "sk-1", "m", true, 20}, false},
        {"blank model", {true, "https://api.example.com/v1", "sk-1", "\t", true, 20}, false},
        {"disabled", {false, "http://127.0.0.1/v1", "sk-1", "m", true, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.config.isConfigured(), c.configured);
    }
}

} // namespace
} // namespace tovrin
