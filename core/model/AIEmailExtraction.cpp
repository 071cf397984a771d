#include "core/model/AIEmailExtraction.hpp"

#include "core/base/Text.hpp"

namespace tovrin {
namespace {

void trimOptional(std::optional<std::string>& text) {
    if (text) {
        text = trimmedNonEmpty(*text);
    }
}

} // namespace

AIEmailExtraction AIEmailExtraction::make(AIEmailExtraction fields) {
    trimOptional(fields.issuer);
    trimOptional(fields.otpCode);
    trimOptional(fields.magicLink);
    trimOptional(fields.summary);
    trimOptional(fields.expiresHint);
    return fields;
}

AIEmailExtraction json::Codec<AIEmailExtraction>::decode(const Value& value) {
    const ObjectReader reader(value);
    return AIEmailExtraction{
        .isVerification = reader.required<bool>("isVerification"),
        .issuer = reader.optional<std::string>("issuer"),
        .otpCode = reader.optional<std::string>("otpCode"),
        .magicLink = reader.optional<std::string>("magicLink"),
        .summary = reader.optional<std::string>("summary"),
        .expiresHint = reader.optional<std::string>("expiresHint"),
        .extractedAt = reader.required<Date>("extractedAt"),
    };
}

json::Json json::Codec<AIEmailExtraction>::encode(const AIEmailExtraction& extraction) {
    return ObjectWriter()
        .set("isVerification", extraction.isVerification)
        .set("issuer", extraction.issuer)
        .set("otpCode", extraction.otpCode)
        .set("magicLink", extraction.magicLink)
        .set("summary", extraction.summary)
        .set("expiresHint", extraction.expiresHint)
        .set("extractedAt", extraction.extractedAt)
        .take();
}

} // namespace tovrin
