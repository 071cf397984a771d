#pragma once

#include "core/base/Date.hpp"
#include "core/base/Json.hpp"

#include <string>

namespace tovrin {

// One record of the audit log: an AI agent's access to a credential, or a
// plaintext export. Values are stored as given.
struct AuditEvent {
    std::string id;
    Date timestamp;
    std::string actor;      // who acted
    std::string targetName; // the name of the item concerned
    std::string action;     // what was done
    std::string decision;   // "allowed", "approved" or "denied" for access decisions
    std::string detail;

    bool operator==(const AuditEvent&) const = default;
};

// Every key required.
template <> struct json::Codec<AuditEvent> {
    static AuditEvent decode(const Value& value);
    static bool matches(const Value& value, const AuditEvent& expected);
    static void encode(Writer& writer, const AuditEvent& event);
};

} // namespace tovrin
