// The store's side of its clipboard guard and reveal gate: what they ask of
// it, and the copy actions, each of which looks the item up in the vault and
// hands the text to the guard with the control that offered it. The panel's
// click, the keyboard and the context menu all come here.
#include "state/AppStore.hpp"

#include <algorithm>

namespace tovrin {
namespace {

// Resolves an item's id against the vault at the moment of each copy and tells the caller by a
// bool whether there was anything to hand over. Items are found as pointers into the vault's own
// vectors, good only until those vectors change, and TOTP codes are read from the maps the ticker
// holds rather than computed here. The two hook builders return lambdas that capture the store and
// read its settings and language when called, so a changed setting counts from the next call on
// without rebuilding them.
template <class Item> const Item* findById(const std::vector<Item>& items, const std::string& id) {
    const auto it = std::ranges::find(items, id, &Item::id);
    return it == items.end() ? nullptr : &*it;
}

// An id without an entry gives nullopt and not an empty string, so the callers can refuse the copy
// instead of overwriting the clipboard with nothing.
std::optional<std::string> codeFor(const TotpCodeMap& codes, const std::string& id) {
    const auto it = codes.find(id);
    if (it == codes.end()) {
        return std::nullopt;
    }
    return it->second.code;
}

} // namespace

ClipboardGuard::Hooks AppStore::clipboardHooks() {
    return {.clearSeconds = [this] { return vault_.settings.clipboardClearSeconds; },
            .l10n = [this] { return l10n(); },
            .showToast =
                [this](std::string message) { showToast(std::move(message), ToastKind::success); }};
}

RevealGate::Hooks AppStore::revealGateHooks() {
    return {.runInBackground =
                [this](std::function<void(std::stop_token)> work, std::function<void()> then) {
                    runInBackground(std::move(work), std::move(then));
                },
            .showToast = [this](std::string message,
                                ToastKind kind) { showToast(std::move(message), kind); },
            .l10n = [this] { return l10n(); },
            .suppressAutoDismiss =
                [this](bool suppress) {
                    // The callback may be unset, so it is tested at each call; the request is then
                    // dropped.
                    if (onRequestSuppressAutoDismiss) {
                        onRequestSuppressAutoDismiss(suppress);
                    }
                },
            .lockRequired = [this] { return vault_.settings.requireTouchID; },
            .applyLockRequired =
                [this](bool required) {
                    // Passing false asks for no WebDAV sync after this save. The result is false
                    // when the change was refused; true means that the edit was made and a save
                    // requested, not that the file is written.
                    return changeVault(
                        [&](VaultData& vault) { vault.settings.requireTouchID = required; }, false);
                }};
}

bool AppStore::copyTotpCode(const std::string& id) {
    const TotpItem* item = findById(vault_.totps, id);
    const auto code = item ? codeFor(ticker_.totpCodes(), id) : std::nullopt;
    if (!code) {
        return false;
    }
    // A code exists only if the item was found, since the lookup above is skipped for a null item;
    // that is what makes reading item->displayName() valid here.
    clipboard_.copy(*code, CopyTarget{CopyTargetKind::totpCode, id}, item->displayName(),
                    AutoClear::afterDelay);
    return true;
}

// For the value and the username it is enough that the item exists. Only the 2FA branch can still
// fail after that, when the ticker holds no code for the id.
bool AppStore::copySecret(const std::string& id, SecretField field) {
    const SecretItem* secret = findById(vault_.secrets, id);
    if (!secret) {
        return false;
    }
    const L10n text = l10n();
    switch (field) {
    case SecretField::value: {
        // The label names what was copied: a login called "Mail" gives "Mail Password", while
        // another kind called "API_KEY" keeps its bare name.
        const std::string label =
            secret->kind == CredentialKind::login
                ? text.pick(secret->name + " 密码", secret->name + " Password")
                : secret->name;
        clipboard_.copy(secret->value, CopyTarget{CopyTargetKind::secretValue, id}, label,
                        AutoClear::afterDelay);
        return true;
    }
    // The one copy here made with AutoClear::never: a username stays on the clipboard, where
    // values, codes and links go with afterDelay.
    case SecretField::username:
        clipboard_.copy(secret->username, CopyTarget{CopyTargetKind::secretUsername, id},
                        std::string(text.username()), AutoClear::never);
        return true;
    case SecretField::totpCode:
        // Codes of credentials sit in a map of their own, apart from those of the TOTP items, so
        // the same lookup must be given the other map.
        if (const auto code = codeFor(ticker_.secretTotpCodes(), id)) {
            clipboard_.copy(*code, CopyTarget{CopyTargetKind::secretTotpCode, id},
                            secret->name + " 2FA", AutoClear::afterDelay);
            return true;
        }
        return false;
    }
    return false;
}

bool AppStore::copyEmailCode(const std::string& id) {
    const EmailOtpRecord* record = findById(vault_.emails, id);
    const auto code = record ? record->bestOtpCode() : std::nullopt;
    if (!code) {
        return false;
    }
    clipboard_.copy(*code, CopyTarget{CopyTargetKind::emailCode, id}, record->displayIssuer(),
                    AutoClear::afterDelay);
    // Marked only after the copy, and as the last step: record points into vault_.emails and must
    // not be read after a call that may change that list.
    markEmailUsed(id);
    return true;
}

bool AppStore::copyEmailLink(const std::string& id) {
    const EmailOtpRecord* record = findById(vault_.emails, id);
    const auto link = record ? record->bestMagicLink() : std::nullopt;
    if (!link) {
        return false;
    }
    // No CopyTarget goes with a link, so the guard is told of no control that offered it.
    clipboard_.copy(*link, std::nullopt, l10n().pick("链接", "Link"), AutoClear::afterDelay);
    markEmailUsed(id);
    return true;
}

bool AppStore::copyTotpAiCommand(const std::string& id) {
    const TotpItem* item = findById(vault_.totps, id);
    if (!item) {
        return false;
    }
    // The command's text is copied, not a code, so the item alone is enough: this works even while
    // the ticker has no code for it and copyTotpCode would return false.
    clipboard_.copyCommand(item->cliCommand(), CopyTarget{CopyTargetKind::totpAiCommand, id},
                           std::string(l10n().copiedAICommand()));
    return true;
}

bool AppStore::copySecretAiCommand(const std::string& id) {
    const SecretItem* secret = findById(vault_.secrets, id);
    if (!secret) {
        return false;
    }
    const L10n text = l10n();
    // A deny policy does not stop the copy. The command goes to the clipboard either way and only
    // the message differs.
    clipboard_.copyCommand(secret->cliCommand(), CopyTarget{CopyTargetKind::secretAiCommand, id},
                           std::string(secret->aiPolicy == AiAccessPolicy::deny
                                           ? text.copiedAIDenied()
                                           : text.copiedAICommand()));
    return true;
}

} // namespace tovrin
