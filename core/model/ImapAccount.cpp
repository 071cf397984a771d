#include "core/model/ImapAccount.hpp"

#include "core/base/Text.hpp"

namespace tovrin {

ImapAccount ImapAccount::make(ImapAccount fields) {
    fields.label = text::trimmed(fields.label);
    fields.host = text::trimmed(fields.host);
    fields.username = text::trimmed(fields.username);
    return fields;
}

std::string ImapAccount::displayName() const {
    return label.empty() ? username : label;
}

ImapAccount json::Codec<ImapAccount>::decode(const Value& value) {
    const ObjectReader reader(value);
    return ImapAccount{
        .id = reader.required<std::string>("id"),
        .label = reader.required<std::string>("label"),
        .host = reader.required<std::string>("host"),
        .port = reader.required<std::int64_t>("port"),
        .useTLS = reader.required<bool>("useTLS"),
        .username = reader.required<std::string>("username"),
        .password = reader.required<std::string>("password"),
        .enabled = reader.required<bool>("enabled"),
        .lastUid = reader.required<std::uint32_t>("lastUid"),
        .lastSyncAt = reader.optional<Date>("lastSyncAt"),
        .lastError = reader.optional<std::string>("lastError"),
    };
}

bool json::Codec<ImapAccount>::matches(const Value& value, const ImapAccount& account) {
    const ObjectReader reader(value);
    return reader.requiredMatches("id", account.id) &&
           reader.requiredMatches("label", account.label) &&
           reader.requiredMatches("host", account.host) &&
           reader.requiredMatches("port", account.port) &&
           reader.requiredMatches("useTLS", account.useTLS) &&
           reader.requiredMatches("username", account.username) &&
           reader.requiredMatches("password", account.password) &&
           reader.requiredMatches("enabled", account.enabled) &&
           reader.requiredMatches("lastUid", account.lastUid) &&
           reader.optionalMatches("lastSyncAt", account.lastSyncAt) &&
           reader.optionalMatches("lastError", account.lastError);
}

void json::Codec<ImapAccount>::encode(Writer& writer, const ImapAccount& account) {
    ObjectWriter(writer)
        .set("id", account.id)
        .set("label", account.label)
        .set("host", account.host)
        .set("port", account.port)
        .set("useTLS", account.useTLS)
        .set("username", account.username)
        .set("password", account.password)
        .set("enabled", account.enabled)
        .set("lastUid", account.lastUid)
        .set("lastSyncAt", account.lastSyncAt)
        .set("lastError", account.lastError)
        .write();
}

} // namespace tovrin
