#pragma once

#include <optional>
#include <string>

namespace tovrin {

// What the pattern-based extractor found in one message.
struct RegexOtpResult {
    // The code, without spaces or hyphens.
    std::optional<std::string> otpCode;
    // The best-scoring sign-in link, as written in the mail.
    std::optional<std::string> magicLink;
    // The subject or body names a verification, a code or a sign-in.
    bool likelyVerificationEmail = false;

    bool operator==(const RegexOtpResult&) const = default;
};

} // namespace tovrin
