#include "core/model/EmailFilterConfig.hpp"

namespace tovrin {

EmailFilterConfig json::Codec<EmailFilterConfig>::decode(const Value& value) {
    const ObjectReader reader(value);
    return EmailFilterConfig{
        .enabled = reader.valueOr("enabled", false),
        .otpOnly = reader.valueOr("otpOnly", true),
        .mode = reader.valueOr("mode", EmailFilterMode::allow),
        .rules = reader.valueOr<std::vector<EmailFilterRule>>("rules", {}),
    };
}

void json::Codec<EmailFilterConfig>::encode(Writer& writer, const EmailFilterConfig& config) {
    ObjectWriter(writer)
        .set("enabled", config.enabled)
        .set("otpOnly", config.otpOnly)
        .set("mode", config.mode)
        .set("rules", config.rules)
        .write();
}

} // namespace tovrin
