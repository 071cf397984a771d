#include "core/totp/TwoFASBackup.hpp"

namespace tovrin::json {

TwoFASGroup Codec<TwoFASGroup>::decode(const Value& value) {
    const ObjectReader reader(value);
    return {reader.required<std::string>("id"), reader.required<std::string>("name")};
}

Json Codec<TwoFASGroup>::encode(const TwoFASGroup& group) {
    return ObjectWriter().set("id", group.id).set("name", group.name).take();
}

TwoFASOtp Codec<TwoFASOtp>::decode(const Value& value) {
    const ObjectReader reader(value);
    return {reader.optional<std::string>("label"),     reader.optional<std::string>("account"),
            reader.optional<std::string>("issuer"),    reader.optional<std::int64_t>("digits"),
            reader.optional<std::int64_t>("period"),   reader.optional<std::string>("algorithm"),
            reader.optional<std::string>("tokenType"), reader.optional<std::string>("source")};
}

Json Codec<TwoFASOtp>::encode(const TwoFASOtp& otp) {
    return ObjectWriter()
        .set("label", otp.label)
        .set("account", otp.account)
        .set("issuer", otp.issuer)
        .set("digits", otp.digits)
        .set("period", otp.period)
        .set("algorithm", otp.algorithm)
        .set("tokenType", otp.tokenType)
        .set("source", otp.source)
        .take();
}

TwoFASService Codec<TwoFASService>::decode(const Value& value) {
    const ObjectReader reader(value);
    return {reader.optional<std::string>("name"), reader.optional<std::string>("secret"),
            reader.optional<std::int64_t>("updatedAt"), reader.optional<TwoFASOtp>("otp")};
}

Json Codec<TwoFASService>::encode(const TwoFASService& service) {
    return ObjectWriter()
        .set("name", service.name)
        .set("secret", service.secret)
        .set("updatedAt", service.updatedAt)
        .set("otp", service.otp)
        .take();
}

TwoFASBackupDocument Codec<TwoFASBackupDocument>::decode(const Value& value) {
    const ObjectReader reader(value);
    return {reader.optional<std::int64_t>("schemaVersion"),
            reader.optional<std::string>("appOrigin"),
            reader.optional<std::int64_t>("updatedAt"),
            reader.optional<std::vector<TwoFASGroup>>("groups"),
            reader.optional<std::vector<TwoFASService>>("services"),
            reader.optional<std::string>("servicesEncrypted")};
}

Json Codec<TwoFASBackupDocument>::encode(const TwoFASBackupDocument& document) {
    return ObjectWriter()
        .set("schemaVersion", document.schemaVersion)
        .set("appOrigin", document.appOrigin)
        .set("updatedAt", document.updatedAt)
        .set("groups", document.groups)
        .set("services", document.services)
        .set("servicesEncrypted", document.servicesEncrypted)
        .take();
}

} // namespace tovrin::json
