#pragma once

#include "core/mail/RegexOtpResult.hpp"

#include <optional>
#include <string>
#include <string_view>

// Finds the one-time code and the sign-in link that a mail most likely
// carries, by fixed patterns alone (no network, no model). Never fails.
namespace tovrin::EmailOtpExtractor {

RegexOtpResult extract(std::string_view subject, std::string_view body);

// The code of the subject, else of the body; the loose fallbacks run only for
// a likely verification mail.
std::optional<std::string> extractCode(std::string_view subject, std::string_view body,
                                       bool likelyVerificationEmail);

// 4 to 8 characters with at least one digit, and not a year such as 2024.
bool isPlausibleCode(std::string_view candidate);

} // namespace tovrin::EmailOtpExtractor
