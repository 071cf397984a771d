#include "core/model/AIProviderPreset.hpp"

#include <iterator>

namespace tovrin {
namespace {

struct Provider {
    AIProviderPreset preset;
    std::string_view displayName;
    std::string_view baseURL;
    std::string_view defaultModel;
};

constexpr Provider providers[] = {
    {AIProviderPreset::openai, "OpenAI", "https://api.openai.com/v1", "gpt-4o-mini"},
    {AIProviderPreset::deepseek, "DeepSeek", "https://api.deepseek.com/v1", "deepseek-chat"},
    // Ollama's default port on the loopback address.
    {AIProviderPreset::ollama, "Ollama（本地）", "http://127.0.0.1:11434/v1", "qwen2.5:7b"},
    {AIProviderPreset::openrouter, "OpenRouter", "https://openrouter.ai/api/v1",
     "openai/gpt-4o-mini"},
    {AIProviderPreset::siliconflow, "SiliconFlow", "https://api.siliconflow.cn/v1",
     "Qwen/Qwen2.5-7B-Instruct"},
    {AIProviderPreset::custom, "自定义 OpenAI 兼容", "", ""},
};

const Provider& provider(AIProviderPreset preset) {
    for (const Provider& candidate : providers) {
        if (candidate.preset == preset) {
            return candidate;
        }
    }
    return providers[std::size(providers) - 1];
}

} // namespace

std::string displayName(AIProviderPreset preset) {
    return std::string(provider(preset).displayName);
}

std::string baseURL(AIProviderPreset preset) {
    return std::string(provider(preset).baseURL);
}

std::string defaultModel(AIProviderPreset preset) {
    return std::string(provider(preset).defaultModel);
}

bool requiresApiKey(AIProviderPreset preset) {
    return preset != AIProviderPreset::ollama;
}

} // namespace tovrin
