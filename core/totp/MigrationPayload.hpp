#pragma once

#include "core/base/Date.hpp"
#include "core/model/TotpItem.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Google Authenticator's export links, "otpauth-migration://offline?data=",
// whose data parameter is a Base64 protobuf payload of OTP entries. Every
// failure is TotpError::invalidMigrationPayload; nothing partial is returned.
namespace tovrin::TotpEngine {

// The TOTP entries of a link, in payload order; never empty. HOTP entries
// and entries without secret are dropped.
std::vector<TotpItem> parseMigrationURI(std::string_view text, const Clock& clock = systemNow);

// One OTP entry message; nothing when the entry is dropped.
std::optional<TotpItem> parseOtpParameters(std::span<const std::uint8_t> entry,
                                           const Clock& clock = systemNow);

} // namespace tovrin::TotpEngine
