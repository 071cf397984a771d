#pragma once

#include "core/base/Date.hpp"
#include "core/base/Json.hpp"
#include "core/base/RawValue.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin {

// The HMAC hash of a TOTP item.
enum class TotpAlgorithm { sha1, sha256, sha512 };

template <> struct EnumRawValues<TotpAlgorithm> {
    static constexpr std::pair<TotpAlgorithm, std::string_view> values[] = {
        {TotpAlgorithm::sha1, "SHA1"},
        {TotpAlgorithm::sha256, "SHA256"},
        {TotpAlgorithm::sha512, "SHA512"}};
};

// Lenient reading of an algorithm name met in URIs and imports: "SHA256" and
// "SHA-256" in any case and with surrounding space, likewise for SHA-512;
// everything else, no name included, is SHA-1.
TotpAlgorithm parseTotpAlgorithm(std::optional<std::string_view> name);

// One TOTP entry of the vault.
struct TotpItem {
    std::string id;
    std::string issuer;
    std::string account;
    std::string secret; // Base32
    std::int64_t digits = 6;
    std::int64_t period = 30; // seconds
    TotpAlgorithm algorithm = TotpAlgorithm::sha1;
    bool favorite = false;
    std::vector<std::string> tags;
    Date createdAt;
    Date updatedAt; // the merges compare it

    TotpItem() = default;
    // Normalises: issuer and account trimmed, the secret brought to its
    // canonical form (TotpEngine::normalizeSecret; callers check it with
    // TotpEngine::validatedSecret first), digits held to 4...10 and the
    // period to 5...300 s. Decoding assigns the fields as stored instead.
    TotpItem(std::string id, std::string_view issuer, std::string_view account,
             std::string_view secret, std::int64_t digits, std::int64_t period,
             TotpAlgorithm algorithm, bool favorite, std::vector<std::string> tags, Date createdAt,
             Date updatedAt);

    bool operator==(const TotpItem&) const = default;

    // The row's title: issuer, else account, else "2FA" (not trimmed).
    std::string displayName() const;
    // The account when issuer and account are both set, else "6 位 · 30s".
    std::string subtitle() const;
    // The otpauth://totp/ URI of the item.
    std::string otpauthURI() const;
    // "tovrin://totp/" and the display name, unescaped.
    std::string referenceURI() const;
    // "tovrin get" and the reference as one shell word.
    std::string cliCommand() const;
    // Search over issuer, account and tags; a blank query matches everything,
    // and the id matches when equal to the query ignoring case.
    bool matches(std::string_view query) const;
};

// Every key required; values taken as stored.
template <> struct json::Codec<TotpItem> {
    static TotpItem decode(const Value& value);
    static bool matches(const Value& value, const TotpItem& expected);
    static void encode(Writer& writer, const TotpItem& item);
};

} // namespace tovrin
