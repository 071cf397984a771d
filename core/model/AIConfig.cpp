#include "core/model/AIConfig.hpp"

#include "core/base/Text.hpp"

#include <algorithm>

namespace tovrin {

AIConfig AIConfig::make(AIConfig fields) {
    fields.timeoutSeconds = std::clamp<std::int64_t>(fields.timeoutSeconds, 5, 120);
    return fields;
}

bool AIConfig::isConfigured() const {
    const std::string base = text::trimmed(baseURL);
    if (!enabled || base.empty() || text::isBlank(model)) {
        return false;
    }
    const bool isLocal =
        base.find("127.0.0.1") != std::string::npos || base.find("localhost") != std::string::npos;
    return isLocal || !text::isBlank(apiKey);
}

AIConfig json::Codec<AIConfig>::decode(const Value& value) {
    const ObjectReader reader(value);
    return AIConfig{
        .enabled = reader.required<bool>("enabled"),
        .baseURL = reader.required<std::string>("baseURL"),
        .apiKey = reader.required<std::string>("apiKey"),
        .model = reader.required<std::string>("model"),
        .autoExtractOnSync = reader.required<bool>("autoExtractOnSync"),
        .timeoutSeconds = reader.required<std::int64_t>("timeoutSeconds"),
    };
}

void json::Codec<AIConfig>::encode(Writer& writer, const AIConfig& config) {
    ObjectWriter(writer)
        .set("enabled", config.enabled)
        .set("baseURL", config.baseURL)
        .set("apiKey", config.apiKey)
        .set("model", config.model)
        .set("autoExtractOnSync", config.autoExtractOnSync)
        .set("timeoutSeconds", config.timeoutSeconds)
        .write();
}

} // namespace tovrin
