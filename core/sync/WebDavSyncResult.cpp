/*
 * Converts a sync's outcome to and from a JSON object, with the same eight keys spelled out in
 * both directions, so a renamed key must change in both.
 */
#include "core/sync/WebDavSyncResult.hpp"

namespace tovrin {

WebDavSyncResult json::Codec<WebDavSyncResult>::decode(const Value& value) {
    const ObjectReader reader(value);
    // Aggregate initialisation goes by position, so this order must follow the struct's
    // declaration; swapping two counts or two flags would still compile.
    return {reader.required<std::string>("mode"),   reader.required<int>("totpCount"),
            reader.required<int>("secretCount"),    reader.required<int>("imapAccountCount"),
            reader.required<bool>("uploaded"),      reader.required<bool>("downloaded"),
            reader.required<bool>("remoteCreated"), reader.required<Date>("syncedAt")};
}

void json::Codec<WebDavSyncResult>::encode(Writer& writer, const WebDavSyncResult& result) {
    // Keys are matched by name when decoding, so their order here is free.
    ObjectWriter(writer)
        .set("mode", result.mode)
        .set("totpCount", result.totpCount)
        .set("secretCount", result.secretCount)
        .set("imapAccountCount", result.imapAccountCount)
        .set("uploaded", result.uploaded)
        .set("downloaded", result.downloaded)
        .set("remoteCreated", result.remoteCreated)
        .set("syncedAt", result.syncedAt)
        .write();
}

} // namespace tovrin
