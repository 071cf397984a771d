// The store's side of persistence: what it lends VaultPersistence, and the
// edits of the views that end in a save.
#include "state/AppStore.hpp"
#include "state/AppStoreInternals.hpp"

namespace tovrin {

VaultPersistence::Host AppStore::persistenceHost() {
    // Persistence is a member of the store: these never outlive it.
    return {
        .vault = [this]() -> const VaultData& { return vault_; },
        .takeLoadedVault = [this](VaultData vault) { takeLoadedVault(std::move(vault)); },
        .text = [this] { return l10n(); },
        .showToast = [this](std::string message,
                            ToastKind kind) { showToast(std::move(message), kind); },
        .saveStateChanged = [this] { emit saveStateChanged(); },
    };
}

void AppStore::takeLoadedVault(VaultData vault) {
    const bool hotkeyWasEnabled = vault_.settings.globalHotkeyEnabled;
    setVault(std::move(vault));
    pruneExpiredEmails();
    refreshCodes();
    if (vault_.settings.globalHotkeyEnabled != hotkeyWasEnabled && onHotkeySettingChanged) {
        onHotkeySettingChanged(vault_.settings.globalHotkeyEnabled);
    }
}

void AppStore::persist(bool triggerAutoSync, SaveOutcome done) {
    refreshCodes();
    if (persistence_.requestSave(std::move(done))) {
        webDavAutoSync_.requestAfterSave(triggerAutoSync);
    }
}

bool AppStore::refuseChange() {
    const auto refusal = changeRefusal();
    if (refusal) {
        showToast(*refusal, ToastKind::failure);
    }
    return refusal.has_value();
}

bool AppStore::changeVault(const std::function<void(VaultData&)>& edit, bool triggerAutoSync,
                           SaveOutcome done) {
    if (refuseChange()) {
        // A switch already flipped or a character already typed goes back
        // to what the vault holds.
        emit vaultChanged(vault_);
        return false;
    }
    editVault(edit);
    persist(triggerAutoSync, std::move(done));
    return true;
}

AppStore::SaveOutcome AppStore::toastWhenSaved(std::string message) {
    // The store owns the waiter, so it cannot outlive the store.
    return [this, message = std::move(message)](const std::optional<std::string>& error) {
        if (!error) {
            showToast(message, ToastKind::success);
        }
    };
}

void AppStore::backgroundPoll() {
    persistence_.poll();
    mailDesk_.poll();
}

} // namespace tovrin
