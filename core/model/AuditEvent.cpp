#include "core/model/AuditEvent.hpp"

namespace tovrin {

AuditEvent json::Codec<AuditEvent>::decode(const Value& value) {
    const ObjectReader reader(value);
    return AuditEvent{
        reader.required<std::string>("id"),     reader.required<Date>("timestamp"),
        reader.required<std::string>("actor"),  reader.required<std::string>("targetName"),
        reader.required<std::string>("action"), reader.required<std::string>("decision"),
        reader.required<std::string>("detail")};
}

bool json::Codec<AuditEvent>::matches(const Value& value, const AuditEvent& event) {
    const ObjectReader reader(value);
    return reader.requiredMatches("id", event.id) &&
           reader.requiredMatches("timestamp", event.timestamp) &&
           reader.requiredMatches("actor", event.actor) &&
           reader.requiredMatches("targetName", event.targetName) &&
           reader.requiredMatches("action", event.action) &&
           reader.requiredMatches("decision", event.decision) &&
           reader.requiredMatches("detail", event.detail);
}

void json::Codec<AuditEvent>::encode(Writer& writer, const AuditEvent& event) {
    ObjectWriter(writer)
        .set("id", event.id)
        .set("timestamp", event.timestamp)
        .set("actor", event.actor)
        .set("targetName", event.targetName)
        .set("action", event.action)
        .set("decision", event.decision)
        .set("detail", event.detail)
        .write();
}

} // namespace tovrin
