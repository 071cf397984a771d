#include "core/model/AIEmailExtraction.hpp"

#include "core/base/Text.hpp"

namespace tovrin {

AIEmailExtraction AIEmailExtraction::make(AIEmailExtraction fields) {
    fields.issuer = text::trimmedIfPresent(fields.issuer);
    fields.otpCode = text::trimmedIfPresent(fields.otpCode);
    fields.magicLink = text::trimmedIfPresent(fields.magicLink);
    fields.summary = text::trimmedIfPresent(fields.summary);
    fields.expiresHint = text::trimmedIfPresent(fields.expiresHint);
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

bool json::Codec<AIEmailExtraction>::matches(const Value& value,
                                             const AIEmailExtraction& extraction) {
    const ObjectReader reader(value);
    return reader.requiredMatches("isVerification", extraction.isVerification) &&
           reader.optionalMatches("issuer", extraction.issuer) &&
           reader.optionalMatches("otpCode", extraction.otpCode) &&
           reader.optionalMatches("magicLink", extraction.magicLink) &&
           reader.optionalMatches("summary", extraction.summary) &&
           reader.optionalMatches("expiresHint", extraction.expiresHint) &&
           reader.requiredMatches("extractedAt", extraction.extractedAt);
}

void json::Codec<AIEmailExtraction>::encode(Writer& writer, const AIEmailExtraction& extraction) {
    ObjectWriter(writer)
        .set("isVerification", extraction.isVerification)
        .set("issuer", extraction.issuer)
        .set("otpCode", extraction.otpCode)
        .set("magicLink", extraction.magicLink)
        .set("summary", extraction.summary)
        .set("expiresHint", extraction.expiresHint)
        .set("extractedAt", extraction.extractedAt)
        .write();
}

} // namespace tovrin
