#pragma once

#include "core/base/Date.hpp"
#include "core/base/Json.hpp"

#include <optional>
#include <string>

namespace tovrin {

// What the AI extraction found in one mail.
struct AIEmailExtraction {
    bool isVerification = false;
    std::optional<std::string> issuer{};
    std::optional<std::string> otpCode{};
    std::optional<std::string> magicLink{};
    std::optional<std::string> summary{};
    std::optional<std::string> expiresHint{}; // free text from the mail
    Date extractedAt{};

    // The five texts trimmed, blank ones absent.
    static AIEmailExtraction make(AIEmailExtraction fields);

    bool operator==(const AIEmailExtraction&) const = default;
};

template <> struct json::Codec<AIEmailExtraction> {
    static AIEmailExtraction decode(const Value& value);
    static bool matches(const Value& value, const AIEmailExtraction& expected);
    static void encode(Writer& writer, const AIEmailExtraction& extraction);
};

} // namespace tovrin
