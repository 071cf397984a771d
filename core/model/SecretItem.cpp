#include "core/model/SecretItem.hpp"

#include "core/base/Text.hpp"
#include "core/model/CliCommand.hpp"
#include "core/model/ItemSearch.hpp"
#include "core/totp/TotpEngine.hpp"

namespace tovrin {
namespace {

std::string bullets(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += "\u2022";
    }
    return text;
}

} // namespace

std::string_view displayName(CredentialKind kind) {
    switch (kind) {
    case CredentialKind::kv:
        return "KV 密钥";
    case CredentialKind::login:
        return "账号密码";
    }
    return {};
}

std::string_view displayName(AiAccessPolicy policy) {
    switch (policy) {
    case AiAccessPolicy::deny:
        return "禁止 AI";
    case AiAccessPolicy::prompt:
        return "需本机审批";
    case AiAccessPolicy::allow:
        return "允许自动注入";
    }
    return {};
}

std::string_view shortName(AiAccessPolicy policy) {
    switch (policy) {
    case AiAccessPolicy::deny:
        return "禁止";
    case AiAccessPolicy::prompt:
        return "需审批";
    case AiAccessPolicy::allow:
        return "自动";
    }
    return {};
}

SecretItem::SecretItem(std::string id, CredentialKind kind, std::string_view name,
                       std::string_view domain, std::string_view username, std::string value,
                       std::string_view totpSecret, AiAccessPolicy aiPolicy, std::string note,
                       std::vector<std::string> tags, bool favorite, Date createdAt, Date updatedAt)
    : id(std::move(id)), kind(kind), name(text::trimmed(name)), domain(text::trimmed(domain)),
      username(text::trimmed(username)), value(std::move(value)),
      totpSecret(TotpEngine::normalizeSecret(totpSecret)), aiPolicy(aiPolicy),
      note(std::move(note)), tags(std::move(tags)), favorite(favorite), createdAt(createdAt),
      updatedAt(updatedAt) {}

std::string SecretItem::maskedValue() const {
    const std::string secret = text::trimmed(value);
    const std::size_t length = text::characterCount(secret);
    if (length <= 4) {
        return bullets(4);
    }
    if (length <= 8) {
        return bullets(length);
    }
    // Characters show only where they are a small part of the secret: a
    // short password would otherwise be mostly readable in the row.
    if (length < 24) {
        return bullets(8);
    }
    return text::prefixCharacters(secret, 4) + bullets(4) + text::suffixCharacters(secret, 4);
}

std::string SecretItem::subtitle() const {
    if (kind == CredentialKind::login) {
        const auto presentDomain = trimmedNonEmpty(domain);
        const auto presentUsername = trimmedNonEmpty(username);
        if (presentDomain && presentUsername) {
            return *presentDomain + " · " + *presentUsername;
        }
        if (presentDomain || presentUsername) {
            return presentDomain ? *presentDomain : *presentUsername;
        }
    }
    if (auto presentNote = trimmedNonEmpty(note)) {
        return std::move(*presentNote);
    }
    return maskedValue();
}

bool SecretItem::hasTotp() const {
    return !text::isBlank(totpSecret);
}

std::string SecretItem::referenceURI() const {
    return (kind == CredentialKind::login ? "tovrin://login/" : "tovrin://secret/") + name;
}

std::string SecretItem::usernameReferenceURI() const {
    return "tovrin://login/" + name + "/username";
}

std::string SecretItem::passwordReferenceURI() const {
    return "tovrin://login/" + name + "/password";
}

std::string SecretItem::totpReferenceURI() const {
    return "tovrin://login/" + name + "/totp";
}

std::string SecretItem::cliCommand() const {
    return tovrin::cliCommand(referenceURI());
}

bool SecretItem::matches(std::string_view query) const {
    return itemMatchesQuery(query, {name, domain, username, note}, tags, id);
}

SecretItem json::Codec<SecretItem>::decode(const Value& value) {
    const ObjectReader reader(value);
    SecretItem item;
    item.id = reader.required<std::string>("id");
    item.kind = reader.valueOr("kind", CredentialKind::kv);
    item.name = reader.required<std::string>("name");
    item.domain = reader.valueOr<std::string>("domain", {});
    item.username = reader.valueOr<std::string>("username", {});
    item.value = reader.required<std::string>("value");
    item.totpSecret = reader.valueOr<std::string>("totpSecret", {});
    item.aiPolicy = reader.valueOr("aiPolicy", AiAccessPolicy::deny);
    item.note = reader.valueOr<std::string>("note", {});
    item.tags = reader.valueOr<std::vector<std::string>>("tags", {});
    item.favorite = reader.valueOr("favorite", false);
    // Older documents may lack the dates; each missing one is the time it
    // was read.
    const std::optional<Date> createdAt = reader.optional<Date>("createdAt");
    const std::optional<Date> updatedAt = reader.optional<Date>("updatedAt");
    item.createdAt = createdAt ? *createdAt : systemNow();
    item.updatedAt = updatedAt ? *updatedAt : systemNow();
    return item;
}

bool json::Codec<SecretItem>::matches(const Value& value, const SecretItem& item) {
    const ObjectReader reader(value);
    // A missing date reads as the time of reading, which is never the
    // item's own.
    return reader.requiredMatches("id", item.id) &&
           reader.valueOrMatches("kind", item.kind, CredentialKind::kv) &&
           reader.requiredMatches("name", item.name) &&
           reader.valueOrMatches("domain", item.domain, {}) &&
           reader.valueOrMatches("username", item.username, {}) &&
           reader.requiredMatches("value", item.value) &&
           reader.valueOrMatches("totpSecret", item.totpSecret, {}) &&
           reader.valueOrMatches("aiPolicy", item.aiPolicy, AiAccessPolicy::deny) &&
           reader.valueOrMatches("note", item.note, {}) &&
           reader.valueOrMatches("tags", item.tags, {}) &&
           reader.valueOrMatches("favorite", item.favorite, false) &&
           reader.requiredMatches("createdAt", item.createdAt) &&
           reader.requiredMatches("updatedAt", item.updatedAt);
}

void json::Codec<SecretItem>::encode(Writer& writer, const SecretItem& item) {
    ObjectWriter(writer)
        .set("id", item.id)
        .set("kind", item.kind)
        .set("name", item.name)
        .set("domain", item.domain)
        .set("username", item.username)
        .set("value", item.value)
        .set("totpSecret", item.totpSecret)
        .set("aiPolicy", item.aiPolicy)
        .set("note", item.note)
        .set("tags", item.tags)
        .set("favorite", item.favorite)
        .set("createdAt", item.createdAt)
        .set("updatedAt", item.updatedAt)
        .write();
}

} // namespace tovrin
