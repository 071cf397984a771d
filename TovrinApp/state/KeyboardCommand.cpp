/*
 * Maps a key press and the panel's state to one command and changes nothing itself; acting on the
 * result is the caller's part. Ctrl alone is looked up by the typed character, while a press
 * without modifiers is looked up by its key. The checks run in order, so an earlier one hides
 * those after it.
 */
#include "state/KeyboardCommand.hpp"

namespace tovrin {

namespace {

KeyboardCommand controlCommand(const std::string& characters, const KeyboardContext& context) {
    if (characters == "w") {
        return context.editorOpen ? KeyboardCommand::closeEditor : KeyboardCommand::dismissPanel;
    }
    if (characters == ",") {
        return KeyboardCommand::openSettings;
    }
    // Ctrl-W and Ctrl-, are answered above this guard, so they work while locked or editing; the
    // shortcuts below it do not.
    if (context.isLocked || context.editorOpen) {
        return KeyboardCommand::none;
    }
    if (characters == "1") {
        return KeyboardCommand::showTotpTab;
    }
    if (characters == "2") {
        return KeyboardCommand::showEmailTab;
    }
    if (characters == "3") {
        return KeyboardCommand::showSecretsTab;
    }
    if (characters == "n") {
        switch (context.selectedTab) {
        case MainTab::totp:
            return KeyboardCommand::addTotp;
        case MainTab::email:
            // Mail accounts are added in the settings window.
            return KeyboardCommand::openSettings;
        case MainTab::secrets:
            return KeyboardCommand::addSecret;
        }
    }
    if (characters == "r") {
        return KeyboardCommand::syncMail;
    }
    return KeyboardCommand::none;
}

} // namespace

KeyboardCommand keyboardCommandFor(const KeyPress& press, const KeyboardContext& context) {
    if (press.isControlOnly()) {
        return controlCommand(press.characters, context);
    }
    // Ctrl-Shift-N ends here: the second modifier makes isControlOnly() false, and it is not a
    // bare key either.
    if (!press.hasNoModifier()) {
        return KeyboardCommand::none;
    }
    switch (press.key) {
    case KeyPress::Key::escape:
        return KeyboardCommand::escape;
    case KeyPress::Key::returnKey:
    case KeyPress::Key::keypadEnter:
        // The lock is tested before the editor, so Return unlocks even if the context says both.
        if (context.isLocked) {
            return KeyboardCommand::unlock;
        }
        return context.editorOpen ? KeyboardCommand::none : KeyboardCommand::activateSelected;
    case KeyPress::Key::downArrow:
    case KeyPress::Key::upArrow:
        if (context.isLocked || context.editorOpen) {
            return KeyboardCommand::none;
        }
        return press.key == KeyPress::Key::downArrow ? KeyboardCommand::selectNext
                                                     : KeyboardCommand::selectPrevious;
    case KeyPress::Key::other:
        break;
    }
    return KeyboardCommand::none;
}

} // namespace tovrin
