/*
 * Maps the whole vault to and from a single JSON object. Reading fills absent keys with defaults,
 * and an absent date with the current time. The comparison walks the same keys with the same
 * fallbacks and ends at the first mismatch. Writing and comparing take the date as an argument of
 * its own, so the vault's own field plays no part in them.
 */
#include "core/model/VaultData.hpp"

namespace tovrin {

VaultData json::Codec<VaultData>::decode(const Value& value) {
    const ObjectReader reader(value);
    // Braced initialisation runs in order, so the first failing key in the
    // document's own key order is the one reported.
    VaultData vault{
        .version = reader.valueOr<std::int64_t>("version", 1),
        .totps = reader.valueOr<std::vector<TotpItem>>("totps", {}),
        .secrets = reader.valueOr<std::vector<SecretItem>>("secrets", {}),
        .imapAccounts = reader.valueOr<std::vector<ImapAccount>>("imapAccounts", {}),
        .emails = reader.valueOr<std::vector<EmailOtpRecord>>("emails", {}),
        .aiConfig = reader.valueOr<AIConfig>("aiConfig", {}),
        .settings = reader.valueOr<AppSettings>("settings", {}),
        .auditLog = reader.valueOr<std::vector<AuditEvent>>("auditLog", {}),
        .syncConfig = reader.valueOr<WebDavSyncConfig>("syncConfig", {}),
        .emailFilter = reader.valueOr<EmailFilterConfig>("emailFilter", {}),
        .deletedIds = reader.valueOr<std::map<std::string, Date>>("deletedIds", {}),
        .updatedAt = Date{},
    };
    // Read apart from the others because its fallback is the clock, not a constant. The empty date
    // set above is only a placeholder, which also keeps the member's default initialiser from
    // reading the clock; it is replaced on both outcomes here.
    const std::optional<Date> updatedAt = reader.optional<Date>("updatedAt");
    vault.updatedAt = updatedAt ? *updatedAt : systemNow();
    return vault;
}

bool json::Codec<VaultData>::matches(const Value& value, const VaultData& vault, Date updatedAt) {
    const ObjectReader reader(value);
    // Each fallback has to equal the one in decode(): if the default version became 2 there but
    // stayed 1 here, a document without that key would be judged by the wrong value.
    return reader.valueOrMatches<std::int64_t>("version", vault.version, 1) &&
           reader.valueOrMatches("totps", vault.totps, {}) &&
           reader.valueOrMatches("secrets", vault.secrets, {}) &&
           reader.valueOrMatches("imapAccounts", vault.imapAccounts, {}) &&
           reader.valueOrMatches("emails", vault.emails, {}) &&
           reader.valueOrMatches("aiConfig", vault.aiConfig, {}) &&
           reader.valueOrMatches("settings", vault.settings, {}) &&
           reader.valueOrMatches("auditLog", vault.auditLog, {}) &&
           reader.valueOrMatches("syncConfig", vault.syncConfig, {}) &&
           reader.valueOrMatches("emailFilter", vault.emailFilter, {}) &&
           reader.valueOrMatches("deletedIds", vault.deletedIds, {}) &&
           // A missing date reads as the time of reading.
           reader.requiredMatches("updatedAt", updatedAt);
}

void json::Codec<VaultData>::encode(Writer& writer, const VaultData& vault, Date updatedAt) {
    // The key names must agree with decode(). Since reading treats an absent key as a default, a
    // name changed only here would bring that part of the vault back empty, without an error.
    ObjectWriter(writer)
        .set("version", vault.version)
        .set("totps", vault.totps)
        .set("secrets", vault.secrets)
        .set("imapAccounts", vault.imapAccounts)
        .set("emails", vault.emails)
        .set("aiConfig", vault.aiConfig)
        .set("settings", vault.settings)
        .set("auditLog", vault.auditLog)
        .set("syncConfig", vault.syncConfig)
        .set("emailFilter", vault.emailFilter)
        .set("deletedIds", vault.deletedIds)
        .set("updatedAt", updatedAt)
        .write();
}

} // namespace tovrin
