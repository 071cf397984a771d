#include "core/model/EmailFilterRule.hpp"

#include "core/base/ItemId.hpp"

namespace tovrin {

EmailFilterRule json::Codec<EmailFilterRule>::decode(const Value& value) {
    const ObjectReader reader(value);
    std::optional<std::string> id = reader.optional<std::string>("id");
    return EmailFilterRule{
        .id = id ? std::move(*id) : newItemId(),
        .field = reader.valueOr("field", EmailFilterField::subject),
        .pattern = reader.valueOr<std::string>("pattern", ""),
        .enabled = reader.valueOr("enabled", true),
    };
}

void json::Codec<EmailFilterRule>::encode(Writer& writer, const EmailFilterRule& rule) {
    ObjectWriter(writer)
        .set("id", rule.id)
        .set("field", rule.field)
        .set("pattern", rule.pattern)
        .set("enabled", rule.enabled)
        .write();
}

} // namespace tovrin
