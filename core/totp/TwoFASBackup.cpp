/*
 * Maps the four 2FAS backup structs to and from JSON, one decode and encode pair per struct. The
 * work nests: the document's codec reaches those of its groups and services, and a service's codec
 * reaches that of its otp. Nothing here judges the values; a document passes through with whatever
 * fields it had.
 */
#include "core/totp/TwoFASBackup.hpp"

namespace tovrin::json {

// Both keys are required, so a group without an id or a name fails to decode instead of coming
// back half filled.
TwoFASGroup Codec<TwoFASGroup>::decode(const Value& value) {
    const ObjectReader reader(value);
    return {reader.required<std::string>("id"), reader.required<std::string>("name")};
}

void Codec<TwoFASGroup>::encode(Writer& writer, const TwoFASGroup& group) {
    ObjectWriter(writer).set("id", group.id).set("name", group.name).write();
}

// The values fill the struct by position, not by name, so their order must follow the field
// declarations. Two swapped strings, such as label and account, would still compile. Numbers come
// through without a range check, and algorithm and tokenType as free text.
TwoFASOtp Codec<TwoFASOtp>::decode(const Value& value) {
    const ObjectReader reader(value);
    return {reader.optional<std::string>("label"),     reader.optional<std::string>("account"),
            reader.optional<std::string>("issuer"),    reader.optional<std::int64_t>("digits"),
            reader.optional<std::int64_t>("period"),   reader.optional<std::string>("algorithm"),
            reader.optional<std::string>("tokenType"), reader.optional<std::string>("source")};
}

void Codec<TwoFASOtp>::encode(Writer& writer, const TwoFASOtp& otp) {
    ObjectWriter(writer)
        .set("label", otp.label)
        .set("account", otp.account)
        .set("issuer", otp.issuer)
        .set("digits", otp.digits)
        .set("period", otp.period)
        .set("algorithm", otp.algorithm)
        .set("tokenType", otp.tokenType)
        .set("source", otp.source)
        .write();
}

TwoFASService Codec<TwoFASService>::decode(const Value& value) {
    const ObjectReader reader(value);
    return {reader.optional<std::string>("name"), reader.optional<std::string>("secret"),
            reader.optional<std::int64_t>("updatedAt"), reader.optional<TwoFASOtp>("otp")};
}

void Codec<TwoFASService>::encode(Writer& writer, const TwoFASService& service) {
    ObjectWriter(writer)
        .set("name", service.name)
        .set("secret", service.secret)
        .set("updatedAt", service.updatedAt)
        .set("otp", service.otp)
        .write();
}

// An absent services list stays nullopt and so remains distinct from an empty one.
TwoFASBackupDocument Codec<TwoFASBackupDocument>::decode(const Value& value) {
    const ObjectReader reader(value);
    return {reader.optional<std::int64_t>("schemaVersion"),
            reader.optional<std::string>("appOrigin"),
            reader.optional<std::int64_t>("updatedAt"),
            reader.optional<std::vector<TwoFASGroup>>("groups"),
            reader.optional<std::vector<TwoFASService>>("services"),
            reader.optional<std::string>("servicesEncrypted")};
}

void Codec<TwoFASBackupDocument>::encode(Writer& writer, const TwoFASBackupDocument& document) {
    ObjectWriter(writer)
        .set("schemaVersion", document.schemaVersion)
        .set("appOrigin", document.appOrigin)
        .set("updatedAt", document.updatedAt)
        .set("groups", document.groups)
        .set("services", document.services)
        .set("servicesEncrypted", document.servicesEncrypted)
        .write();
}

} // namespace tovrin::json
