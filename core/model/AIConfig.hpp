#pragma once

#include "core/base/Json.hpp"
#include "core/model/AIProviderPreset.hpp"

#include <cstdint>
#include <string>

namespace tovrin {

// The OpenAI-compatible chat endpoint and how the mail sync uses it.
struct AIConfig {
    bool enabled = true;
    std::string baseURL =
        tovrin::baseURL(AIProviderPreset::openai); // "/chat/completions" is appended
    std::string apiKey{};
    std::string model = "gpt-4o-mini";
    bool autoExtractOnSync = true;
    std::int64_t timeoutSeconds = 20;

    // As given, with the time-out held to 5...120 s. Decoding keeps a stored
    // time-out as it is.
    static AIConfig make(AIConfig fields);

    // Enabled, with a base URL and a model, and with a key unless the
    // endpoint is on this machine.
    bool isConfigured() const;

    bool operator==(const AIConfig&) const = default;
};

template <> struct json::Codec<AIConfig> {
    static AIConfig decode(const Value& value);
    static void encode(Writer& writer, const AIConfig& config);
};

} // namespace tovrin
