#pragma once

#include "core/base/Date.hpp"
#include "core/model/TotpCode.hpp"
#include "core/model/TotpItem.hpp"
#include "core/totp/TotpError.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// TOTP codes and Base32. Every operation is a pure function of its arguments
// (the time is passed in) and may run on any thread; failures are TotpError.
namespace tovrin::TotpEngine {

// The canonical form of a typed secret: upper-cased by the full Unicode
// mapping, white space and "-" removed wherever they stand, "=" padding at
// the end removed. Every other character stays: dropping a mistyped "1" or
// "!" would turn the secret into another key that gives wrong codes. The
// result may be empty and may hold characters outside Base32.
std::string normalizeSecret(std::string_view text);

// normalizeSecret of `text` when that is Base32 ("A"-"Z", "2"-"7") yielding
// at least one byte; otherwise throws TotpError::invalidBase32. What typed,
// scanned and imported secrets must pass before they become an item.
std::string validatedSecret(std::string_view text);

// RFC 4648 Base32, read leniently: any case, with spaces, "-" and "=" ignored
// wherever they stand, and left-over bits at the end dropped. Any other
// character, and a text that yields no byte, throws TotpError::invalidBase32.
std::vector<std::uint8_t> decodeBase32(std::string_view text);

// RFC 4648 Base32 without padding.
std::string encodeBase32(std::span<const std::uint8_t> bytes);

// RFC 4226 HOTP over HMAC-SHA1, -SHA256 or -SHA512; the code is zero-padded
// to `digits` characters. Digits outside 4...10 are held to that range.
std::string hotp(std::span<const std::uint8_t> key, std::uint64_t counter, std::int64_t digits,
                 TotpAlgorithm algorithm);

// RFC 6238 TOTP of an item (its secret, digits, period and algorithm) at
// `time`, counted from 1970 in steps of the period. Times before 1970 count
// as 1970, a period below 1 as 1, digits are held to 4...10.
TotpCode code(const TotpItem& item, Date time);
TotpCode codeForSecret(std::string_view secret, std::int64_t digits, std::int64_t period,
                       TotpAlgorithm algorithm, Date time);

} // namespace tovrin::TotpEngine
