#pragma once

#include "core/base/RawValue.hpp"

#include <string>
#include <string_view>

namespace tovrin {

// OpenAI-compatible chat endpoints with their usual models.
enum class AIProviderPreset { openai, deepseek, ollama, openrouter, siliconflow, custom };

template <> struct EnumRawValues<AIProviderPreset> {
    static constexpr std::pair<AIProviderPreset, std::string_view> values[] = {
        {AIProviderPreset::openai, "openai"},
        {AIProviderPreset::deepseek, "deepseek"},
        {AIProviderPreset::ollama, "ollama"},
        {AIProviderPreset::openrouter, "openrouter"},
        {AIProviderPreset::siliconflow, "siliconflow"},
        {AIProviderPreset::custom, "custom"}};
};

std::string displayName(AIProviderPreset preset);
// Empty for `custom`.
std::string baseURL(AIProviderPreset preset);
std::string defaultModel(AIProviderPreset preset);
// Every provider but the local server wants a key.
bool requiresApiKey(AIProviderPreset preset);

} // namespace tovrin
