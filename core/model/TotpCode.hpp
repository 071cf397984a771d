#pragma once

#include "core/base/Date.hpp"
#include "core/base/Json.hpp"

#include <cstdint>
#include <string>

namespace tovrin {

// A computed code; never stored in the vault.
struct TotpCode {
    std::string code; // decimal, zero-padded to the item's digits
    std::int64_t remainingSeconds = 0;
    std::int64_t period = 0; // the step actually used, in seconds
    Date expiresAt;          // end of the current step

    bool operator==(const TotpCode&) const = default;

    // "123 456" for six characters, "1234 5678" for eight, else unchanged.
    std::string groupedCode() const;
};

template <> struct json::Codec<TotpCode> {
    static TotpCode decode(const Value& value);
    static void encode(Writer& writer, const TotpCode& code);
};

} // namespace tovrin
