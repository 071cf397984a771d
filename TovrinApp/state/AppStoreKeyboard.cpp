// The panel's keyboard commands and Return on the selected row.
#include "state/AppStore.hpp"
#include "state/AppStoreInternals.hpp"
#include "state/KeyboardCommand.hpp"

#include <algorithm>

namespace tovrin {

namespace {

// The row Return acts on: the selection held to the list.
template <class List> const auto* selectedRow(const List& rows, int selectedIndex) {
    using Row = typename List::value_type;
    if (rows.empty()) {
        return static_cast<const Row*>(nullptr);
    }
    const auto last = static_cast<int>(rows.size()) - 1;
    return &rows[static_cast<std::size_t>(std::clamp(selectedIndex, 0, last))];
}

} // namespace

void AppStore::handleEscape() {
    if (!activeModal_.isNone()) {
        setActiveModal(ActiveModal::none());
        // The panel resets its hover state and selection as on opening.
        setPanelOpenNonce(panelOpenNonce_ + 1);
        return;
    }
    if (onRequestDismissPanel) {
        onRequestDismissPanel();
    }
}

bool AppStore::handleKeyDown(const KeyPress& press) {
    const KeyboardContext context{
        .isLocked = isLocked_, .editorOpen = !activeModal_.isNone(), .selectedTab = selectedTab_};
    const auto showTab = [this](MainTab tab) {
        setSelectedTab(tab);
        setSelectedIndex(0);
    };
    switch (keyboardCommandFor(press, context)) {
    case KeyboardCommand::none:
        return false;
    case KeyboardCommand::closeEditor:
    case KeyboardCommand::escape:
        handleEscape();
        return true;
    case KeyboardCommand::dismissPanel:
        if (onRequestDismissPanel) {
            onRequestDismissPanel();
        }
        return true;
    case KeyboardCommand::openSettings:
        if (onRequestOpenSettings) {
            onRequestOpenSettings();
        }
        return true;
    case KeyboardCommand::showTotpTab:
        showTab(MainTab::totp);
        return true;
    case KeyboardCommand::showEmailTab:
        showTab(MainTab::email);
        return true;
    case KeyboardCommand::showSecretsTab:
        showTab(MainTab::secrets);
        return true;
    case KeyboardCommand::addTotp:
        setActiveModal(ActiveModal::addTotp());
        return true;
    case KeyboardCommand::addSecret:
        setActiveModal(ActiveModal::addSecret(std::nullopt, CredentialKind::kv));
        return true;
    // Both run after the key handler has returned, so the panel takes the
    // key at once.
    case KeyboardCommand::syncMail:
        onGuiThread([this] { syncMail(true, false); });
        return true;
    case KeyboardCommand::unlock:
        onGuiThread([this] { unlock(); });
        return true;
    case KeyboardCommand::activateSelected:
        return activateSelected();
    case KeyboardCommand::selectNext:
        moveSelection(1);
        return true;
    case KeyboardCommand::selectPrevious:
        moveSelection(-1);
        return true;
    }
    return false;
}

bool AppStore::activateSelected() {
    switch (selectedTab_) {
    case MainTab::totp: {
        const auto items = sortedTotps();
        const TotpItem* item = selectedRow(items, selectedIndex_);
        if (!item) {
            return false;
        }
        const auto code = ticker_.totpCodes().find(item->id);
        if (code == ticker_.totpCodes().end()) {
            return false;
        }
        copyToClipboard(code->second.code, "totp-" + item->id, item->displayName(), true);
        break;
    }
    case MainTab::email:
        if (!activateSelectedEmail()) {
            return false;
        }
        break;
    case MainTab::secrets: {
        const auto secrets = sortedSecrets();
        const SecretItem* secret = selectedRow(secrets, selectedIndex_);
        if (!secret) {
            return false;
        }
        const std::string label =
            secret->kind == CredentialKind::login
                ? l10n().pick(secret->name + " 密码", secret->name + " Password")
                : secret->name;
        copyToClipboard(secret->value, "sec-" + secret->id, label, true);
        break;
    }
    }
    if (onRequestDismissPanel) {
        onRequestDismissPanel();
    }
    return true;
}

bool AppStore::activateSelectedEmail() {
    const auto emails = visibleEmails();
    const EmailOtpRecord* record = selectedRow(emails, selectedIndex_);
    if (!record) {
        return false;
    }
    if (const auto code = record->bestOtpCode()) {
        copyToClipboard(*code, "email-" + record->id, record->displayIssuer(), true);
        markEmailUsed(record->id);
        return true;
    }
    // A link that cannot be opened keeps the panel up for the toast.
    return record->bestMagicLink() && openEmailLink(*record);
}

} // namespace tovrin
