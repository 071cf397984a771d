#pragma once

#include "state/KeyPress.hpp"
#include "state/MainTab.hpp"

namespace tovrin {

// What a key press in the panel asks the store to do.
enum class KeyboardCommand {
    none,             // not a command: the key goes on (to an editor's field, say)
    closeEditor,      // Ctrl-W with an editor open
    dismissPanel,     // Ctrl-W without one
    openSettings,     // Ctrl-, and, on the mail tab, Ctrl-N
    showTotpTab,      // Ctrl-1
    showEmailTab,     // Ctrl-2
    showSecretsTab,   // Ctrl-3
    addTotp,          // Ctrl-N on the 2FA tab
    addSecret,        // Ctrl-N on the credentials tab
    syncMail,         // Ctrl-R
    escape,           // Escape: close the editor, else the panel
    unlock,           // Return while locked
    activateSelected, // Return on the selected row
    selectNext,       // Down
    selectPrevious,   // Up
};

// The store's state that decides which command a key is.
struct KeyboardContext {
    bool isLocked = false;
    bool editorOpen = false;
    MainTab selectedTab = MainTab::totp;
};

// The panel's keyboard table; the first row that applies decides. While an
// editor is open only Ctrl-W, Ctrl-, and Escape are commands, so every other
// key reaches the editor's fields.
KeyboardCommand keyboardCommandFor(const KeyPress& press, const KeyboardContext& context);

} // namespace tovrin
