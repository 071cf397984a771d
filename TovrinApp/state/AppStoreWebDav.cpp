// What the store lends WebDavAutoSync: its vault and changes, its published
// flag, its toasts and the device owner's approval.
#include "state/AppStore.hpp"
#include "state/AppStoreInternals.hpp"

namespace tovrin {

WebDavAutoSync::Host AppStore::webDavAutoSyncHost() {
    // The companion is a member of the store: these never outlive it.
    return {
        .vault = [this]() -> const VaultData& { return vault_; },
        .text = [this] { return l10n(); },
        .showToast = [this](std::string message,
                            ToastKind kind) { showToast(std::move(message), kind); },
        .isSyncing = [this] { return isSyncingWebDav_; },
        .setSyncing = [this](bool syncing) { setIsSyncingWebDav(syncing); },
        .askOwner =
            [this](std::function<void(bool)> answer) {
                revealGate_.askDeviceOwner(
                    OwnerCheckPurpose::changeSyncDestination,
                    [answer = std::move(answer)](const DeviceOwnerVerdict& verdict) {
                        answer(verdict.approved());
                    });
            },
        .changeVault =
            [this](const std::function<void(VaultData&)>& edit) {
                return changeVault(edit, false);
            },
        .runVaultWritingOperation =
            [this](VaultWriter writer, VaultHandingBackWork work, VaultWritingDone done) {
                persistence_.runVaultWritingOperation(writer, std::move(work), std::move(done));
            },
    };
}

} // namespace tovrin
