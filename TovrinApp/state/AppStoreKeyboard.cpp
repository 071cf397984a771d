// The panel's keyboard commands and Return on the selected row.
#include "state/AppStore.hpp"
#include "state/AppStoreInternals.hpp"
#include "state/KeyboardCommand.hpp"

#include <algorithm>

namespace tovrin {

// Turns a key press into an action in two steps: keyboardCommandFor picks a command from the
// press, the lock state, the open editor and the tab, and the switch in handleKeyDown carries it
// out. The bool handed back says whether the key was used. Return resolves the selected row at
// that moment, acts by its kind and then asks for the panel to be dismissed. Escape peels off one
// layer at a time, so leaving from an open editor takes two presses.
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
        .isLocked = isLocked(), .editorOpen = !activeModal_.isNone(), .selectedTab = selectedTab_};
    const auto showTab = [this](MainTab tab) {
        setSelectedTab(tab);
        // One index serves all three tabs, so a kept value would select an unrelated row in the
        // new list.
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
        onGuiThread([this] { revealGate_.unlock(); });
        return true;
    case KeyboardCommand::activateSelected:
        // Here the result depends on what is selected: an empty list, or a row with nothing to
        // copy or open, leaves the key unused.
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
    const std::optional<RowKey> row = selectedRow();
    if (!row) {
        return false;
    }
    switch (row->kind) {
    case RowKind::totp:
        if (!copyTotpCode(row->id)) {
            return false;
        }
        break;
    case RowKind::email:
        if (!activateEmail(row->id)) {
            return false;
        }
        break;
    case RowKind::secret:
        // The result needs no check: the row was just taken from the vault, and copying a value
        // fails only for an id that is not there.
        copySecret(row->id, SecretField::value);
        break;
    }
    if (onRequestDismissPanel) {
        onRequestDismissPanel();
    }
    return true;
}

bool AppStore::activateEmail(const std::string& id) {
    // A code wins over a link, so a record holding both has its code copied and its link left
    // unopened.
    if (copyEmailCode(id)) {
        return true;
    }
    // A link that cannot be opened keeps the panel up for the toast.
    const auto records = visibleEmails();
    // The iterator points into records, a local copy of the list, which therefore has to live
    // until the link has been opened.
    const auto record = std::ranges::find(records, id, &EmailOtpRecord::id);
    return record != records.end() && record->bestMagicLink() && openEmailLink(*record);
}

} // namespace tovrin
