#pragma once

#include "core/base/Date.hpp"
#include "core/base/Url.hpp"
#include "core/model/TotpItem.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading otpauth://totp/ key URIs, the form authenticator apps exchange
// (mostly through QR codes). TotpItem::otpauthURI writes them.
namespace tovrin::TotpEngine {

// The value of the first item whose lower-cased name equals `name` (given in
// lower case). When that first item has no value, the result is nothing even
// if a later item of that name has one.
std::optional<std::string> queryValue(std::string_view name,
                                      const std::vector<UrlQueryItem>& items);

// A new item from a URI. Throws TotpError::invalidURI with the reason, or
// TotpError::invalidBase32 for a secret that is not Base32.
TotpItem parseOtpauthURI(std::string_view text, const Clock& clock = systemNow);

} // namespace tovrin::TotpEngine
