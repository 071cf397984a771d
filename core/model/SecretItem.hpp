#pragma once

#include "core/base/Date.hpp"
#include "core/base/Json.hpp"
#include "core/base/RawValue.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tovrin {

// What a credential holds.
enum class CredentialKind {
    kv,   // a named key-value secret
    login // domain, username, password and an optional TOTP secret
};

template <> struct EnumRawValues<CredentialKind> {
    static constexpr std::pair<CredentialKind, std::string_view> values[] = {
        {CredentialKind::kv, "kv"}, {CredentialKind::login, "login"}};
};

// Whether an AI agent may read a credential through the command-line tool.
enum class AiAccessPolicy {
    deny,   // never
    prompt, // only after the owner approves each read on this machine
    allow   // without asking
};

template <> struct EnumRawValues<AiAccessPolicy> {
    static constexpr std::pair<AiAccessPolicy, std::string_view> values[] = {
        {AiAccessPolicy::deny, "deny"},
        {AiAccessPolicy::prompt, "prompt"},
        {AiAccessPolicy::allow, "allow"}};
};

// The core's own Chinese labels.
std::string_view displayName(CredentialKind kind);
std::string_view displayName(AiAccessPolicy policy);
std::string_view shortName(AiAccessPolicy policy);

// A credential of the vault.
struct SecretItem {
    std::string id;
    CredentialKind kind = CredentialKind::kv;
    std::string name; // also the name in reference URIs
    std::string domain;
    std::string username;
    std::string value;      // the kv secret, or the login's password
    std::string totpSecret; // Base32; empty when none
    AiAccessPolicy aiPolicy = AiAccessPolicy::deny;
    std::string note;
    std::vector<std::string> tags;
    bool favorite = false;
    Date createdAt;
    Date updatedAt; // the merges compare it

    SecretItem() = default;
    // Normalises: name, domain and username trimmed, the TOTP secret brought
    // to its canonical form (TotpEngine::normalizeSecret). Decoding assigns
    // the fields as stored instead.
    SecretItem(std::string id, CredentialKind kind, std::string_view name, std::string_view domain,
               std::string_view username, std::string value, std::string_view totpSecret,
               AiAccessPolicy aiPolicy, std::string note, std::vector<std::string> tags,
               bool favorite, Date createdAt, Date updatedAt);

    bool operator==(const SecretItem&) const = default;

    // The trimmed value with most of it hidden behind "•".
    std::string maskedValue() const;
    // A login's "domain · username", else the note, else the masked value.
    std::string subtitle() const;
    bool hasTotp() const;

    // "tovrin://secret/<name>" or "tovrin://login/<name>", the name unescaped.
    std::string referenceURI() const;
    // The field references always take the login form.
    std::string usernameReferenceURI() const;
    std::string passwordReferenceURI() const;
    std::string totpReferenceURI() const;
    // "tovrin get" and referenceURI() as one shell word.
    std::string cliCommand() const;

    // Search over name, domain, username, note and tags (never the secrets).
    bool matches(std::string_view query) const;
};

// `id`, `name` and `value` are required; the other keys fall back to kv,
// deny, empty texts and tags, false, and the time of decoding.
template <> struct json::Codec<SecretItem> {
    static SecretItem decode(const Value& value);
    static bool matches(const Value& value, const SecretItem& expected);
    static void encode(Writer& writer, const SecretItem& item);
};

} // namespace tovrin
