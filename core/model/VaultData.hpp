#pragma once

#include "core/base/Date.hpp"
#include "core/base/Json.hpp"
#include "core/model/AIConfig.hpp"
#include "core/model/AppSettings.hpp"
#include "core/model/AuditEvent.hpp"
#include "core/model/EmailFilterConfig.hpp"
#include "core/model/EmailOtpRecord.hpp"
#include "core/model/ImapAccount.hpp"
#include "core/model/SecretItem.hpp"
#include "core/model/TotpItem.hpp"
#include "core/model/WebDavSyncConfig.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tovrin {

// The whole vault: the unit that the repository seals and writes whole, and
// that backups and the WebDAV snapshot carry. A default-constructed document
// is the empty vault, stamped with the time of its construction.
struct VaultData {
    std::int64_t version = 1; // carried along; nothing branches on it
    std::vector<TotpItem> totps{};
    std::vector<SecretItem> secrets{};
    std::vector<ImapAccount> imapAccounts{};
    std::vector<EmailOtpRecord> emails{};
    AIConfig aiConfig{};
    AppSettings settings{};
    std::vector<AuditEvent> auditLog{}; // newest first
    WebDavSyncConfig syncConfig{};
    EmailFilterConfig emailFilter{};
    // Ids of deleted TOTP items, credentials and mail accounts, with the time
    // of deletion, so that a merge does not bring them back.
    std::map<std::string, Date> deletedIds{};
    Date updatedAt = systemNow(); // last write

    bool operator==(const VaultData&) const = default;
};

// Every key is optional and a missing or null one takes its default
// (`updatedAt` the time of decoding), so older and newer writers can share a
// file. A record that fails to decode fails the whole document: there is no
// partial vault. Encoding writes all twelve keys.
template <> struct json::Codec<VaultData> {
    static VaultData decode(const Value& value);
    // Whether `value` reads back as `vault` written at `updatedAt`, as
    // json::matches() says it.
    static bool matches(const Value& value, const VaultData& vault, Date updatedAt);
    static void encode(Writer& writer, const VaultData& vault) {
        encode(writer, vault, vault.updatedAt);
    }
    // The vault as written at `updatedAt`, whatever its own date says.
    static void encode(Writer& writer, const VaultData& vault, Date updatedAt);
};

} // namespace tovrin
