// What the store lends MailDesk: its vault and saves, its published flags,
// its toasts and the clipboard.
#include "state/AppStore.hpp"
#include "state/AppStoreInternals.hpp"

namespace tovrin {

// Builds the callbacks through which the desk reads and changes the store's state, looked up anew
// at each call. The vault and the extracting ids go out as references to the store's members,
// which the explicit return types ensure. Editing and saving are separate callbacks, so an edit
// stays in memory until save is called.
MailDesk::Host AppStore::mailDeskHost() {
    // The desk is a member of the store: these never outlive it.
    return {
        .vault = [this]() -> const VaultData& { return vault_; },
        .editVault = [this](const MailDesk::VaultEdit& edit) { editVault(edit); },
        .save =
            [this](std::optional<std::string> savedMessage) {
                // Saves made for the desk ask for no WebDAV sync. Without a message the outcome is
                // empty and success shows no toast.
                persist(false,
                        savedMessage ? toastWhenSaved(std::move(*savedMessage)) : SaveOutcome{});
            },
        .refuseChange = [this] { return refuseChange(); },
        .isVaultUnreadable = [this] { return vaultReadFailure().has_value(); },
        .clampSelection = [this] { clampSelection(); },
        .text = [this] { return l10n(); },
        .showToast = [this](std::string message,
                            ToastKind kind) { showToast(std::move(message), kind); },
        .isLocked = [this] { return isLocked(); },
        .copyCode =
            [this](const std::string& code, const EmailOtpRecord& record) {
                // Works from the code and record it is given, with no lookup in the vault.
                clipboard_.copy(code, CopyTarget{CopyTargetKind::emailCode, record.id},
                                record.displayIssuer(), AutoClear::afterDelay);
            },
        .isSyncing = [this] { return isSyncingMail_; },
        .setSyncing = [this](bool syncing) { setIsSyncingMail(syncing); },
        .extractingIds = [this]() -> const IdSet& { return aiExtractingIds_; },
        .setExtractingIds = [this](IdSet ids) { setAiExtractingIds(std::move(ids)); },
        .setFlashText =
            [this](std::optional<std::string> text) {
                // Set before the callback, so a listener that reads the store finds the new text.
                setMenuBarFlashText(text);
                if (onMenuBarFlashChanged) {
                    onMenuBarFlashChanged(text);
                }
            },
        .runVaultWritingOperation =
            [this](VaultWriter writer, VaultHandingBackWork work, VaultWritingDone done) {
                persistence_.runVaultWritingOperation(writer, std::move(work), std::move(done));
            },
    };
}

} // namespace tovrin
