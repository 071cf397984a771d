/*
 * Turns a connection test's result into a JSON object and back. Both directions use the same four
 * keys, so a key renamed on one side must be renamed on the other.
 */
#include "core/sync/WebDavTestResult.hpp"

namespace tovrin {

WebDavTestResult json::Codec<WebDavTestResult>::decode(const Value& value) {
    const ObjectReader reader(value);
    // The values are positional: their order must follow the field order of the struct.
    return {reader.required<bool>("ok"), reader.optional<int>("statusCode"),
            reader.required<bool>("remoteExists"), reader.optional<std::string>("error")};
}

void json::Codec<WebDavTestResult>::encode(Writer& writer, const WebDavTestResult& result) {
    ObjectWriter(writer)
        .set("ok", result.ok)
        .set("statusCode", result.statusCode)
        .set("remoteExists", result.remoteExists)
        .set("error", result.error)
        .write();
}

} // namespace tovrin
