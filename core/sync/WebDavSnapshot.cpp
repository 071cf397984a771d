// The snapshot that travels to the server: the vault without what belongs to
// this device alone (mail records, audit log, sync settings and login).

#include "core/base/Wipe.hpp"
#include "core/sync/WebDavSyncService.hpp"

namespace tovrin::WebDavSyncService {

VaultData snapshotDocument(VaultData vault) {
    vault.syncConfig = WebDavSyncConfig{};
    vault.emails.clear();
    vault.auditLog.clear();
    return vault;
}

std::string encodeVault(const VaultData& vault) {
    return json::encodeDocument(vault);
}

VaultCrypto::Bytes sealedSnapshot(const VaultData& vault, std::string_view passphrase) {
    const Wiped<std::string> json{encodeVault(snapshotDocument(vault))};
    return VaultCrypto::sealWithPassphrase(
        {reinterpret_cast<const std::uint8_t*>(json.value.data()), json.value.size()}, passphrase);
}

} // namespace tovrin::WebDavSyncService
