/*
 * Splits a code of six or eight characters into two halves for display and maps the code to and
 * from JSON, where reading requires all four keys.
 */
#include "core/model/TotpCode.hpp"

#include "core/base/Text.hpp"

namespace tovrin {

std::string TotpCode::groupedCode() const {
    const std::size_t length = text::characterCount(code);
    // Both lengths are even, so the halves meet exactly; a seven-character code would give 7 / 2 =
    // 3 and lose its middle character.
    if (length == 6 || length == 8) {
        const std::size_t half = length / 2;
        return text::prefixCharacters(code, half) + " " + text::suffixCharacters(code, half);
    }
    return code;
}

TotpCode json::Codec<TotpCode>::decode(const Value& value) {
    const ObjectReader reader(value);
    return TotpCode{reader.required<std::string>("code"),
                    reader.required<std::int64_t>("remainingSeconds"),
                    reader.required<std::int64_t>("period"), reader.required<Date>("expiresAt")};
}

void json::Codec<TotpCode>::encode(Writer& writer, const TotpCode& code) {
    ObjectWriter(writer)
        .set("code", code.code)
        .set("remainingSeconds", code.remainingSeconds)
        .set("period", code.period)
        .set("expiresAt", code.expiresAt)
        .write();
}

} // namespace tovrin
