#pragma once

#include "core/base/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The unencrypted backup document of the 2FAS authenticator app. Keys are the
// field names; every field is optional except a group's two, absent fields
// are left out when written, and keys not listed here are ignored.
namespace tovrin {

struct TwoFASGroup {
    std::string id;
    std::string name;
    bool operator==(const TwoFASGroup&) const = default;
};

struct TwoFASOtp {
    std::optional<std::string> label;
    std::optional<std::string> account;
    std::optional<std::string> issuer;
    std::optional<std::int64_t> digits;
    std::optional<std::int64_t> period;
    std::optional<std::string> algorithm;
    std::optional<std::string> tokenType;
    std::optional<std::string> source;
    bool operator==(const TwoFASOtp&) const = default;
};

struct TwoFASService {
    std::optional<std::string> name;
    std::optional<std::string> secret;
    // Milliseconds since 1970.
    std::optional<std::int64_t> updatedAt;
    std::optional<TwoFASOtp> otp;
    bool operator==(const TwoFASService&) const = default;
};

struct TwoFASBackupDocument {
    std::optional<std::int64_t> schemaVersion;
    std::optional<std::string> appOrigin;
    // Milliseconds since 1970.
    std::optional<std::int64_t> updatedAt;
    std::optional<std::vector<TwoFASGroup>> groups;
    std::optional<std::vector<TwoFASService>> services;
    std::optional<std::string> servicesEncrypted;
    bool operator==(const TwoFASBackupDocument&) const = default;
};

template <> struct json::Codec<TwoFASGroup> {
    static TwoFASGroup decode(const Value& value);
    static void encode(Writer& writer, const TwoFASGroup& group);
};

template <> struct json::Codec<TwoFASOtp> {
    static TwoFASOtp decode(const Value& value);
    static void encode(Writer& writer, const TwoFASOtp& otp);
};

template <> struct json::Codec<TwoFASService> {
    static TwoFASService decode(const Value& value);
    static void encode(Writer& writer, const TwoFASService& service);
};

template <> struct json::Codec<TwoFASBackupDocument> {
    static TwoFASBackupDocument decode(const Value& value);
    static void encode(Writer& writer, const TwoFASBackupDocument& document);
};

} // namespace tovrin
