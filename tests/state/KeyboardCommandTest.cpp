/*
 * Checks the two steps that turn a keystroke into a command, each against a table.
 * KeyPress::fromQt reduces a Qt key code, modifiers and text to a KeyPress, and keyboardCommandFor
 * combines a KeyPress with a KeyboardContext (lock, open editor, selected tab) to pick a command.
 * The tables share no state and the steps are tested apart, so a failing row points at one of
 * them. A new shortcut needs a row where it applies and rows for the contexts or extra modifiers
 * that must suppress it.
 */
#include "state/KeyboardCommand.hpp"

#include <gtest/gtest.h>
#include <string>

namespace tovrin {
namespace {

using Key = KeyPress::Key;
using Command = KeyboardCommand;

// Leaves key at its default, so the match has to come from the characters and the control flag.
KeyPress ctrl(std::string characters) {
    return {.characters = std::move(characters), .control = true};
}
KeyPress plain(Key key) {
    return {.key = key};
}
// The flags are or-ed in, so this can add a modifier but not remove one: passing false keeps what
// ctrl() or the caller already set. It works on its own copy of the press.
KeyPress with(KeyPress press, bool shift, bool alt, bool meta) {
    press.shift = press.shift || shift;
    press.alt = press.alt || alt;
    press.meta = press.meta || meta;
    return press;
}

// Everything here is left at its default. The rows expect Ctrl+N in this context to add a TOTP, so
// the default tab has to act as the TOTP tab.
constexpr KeyboardContext idle{};
constexpr KeyboardContext locked{.isLocked = true};
constexpr KeyboardContext editing{.editorOpen = true};
// Lock and editor together show which one wins: Return must still unlock here, although an open
// editor alone would keep Return for itself.
constexpr KeyboardContext lockedEditing{.isLocked = true, .editorOpen = true};
constexpr KeyboardContext onMail{.selectedTab = MainTab::email};
constexpr KeyboardContext onSecrets{.selectedTab = MainTab::secrets};

// One case for keyboardCommandFor. The name becomes part of the GoogleTest test name, so it must
// be unique in its table and made of ASCII letters and digits.
struct Row {
    const char* name;
    KeyPress press;
    KeyboardContext context;
    Command expected;
};

// Neighbouring rows change one input at a time to pin the precedence. Return, for example,
// activates the selection when idle, gives none over an editor and unlocks while locked. Ctrl+N
// depends on the tab: a TOTP, the settings on the mail tab, or a credential. Rows with an extra
// Shift, Alt or Meta expect none, so modifiers have to match exactly.
const Row rows[] = {
    {"CtrlWClosesTheEditor", ctrl("w"), editing, Command::closeEditor},
    {"CtrlWDismissesThePanel", ctrl("w"), idle, Command::dismissPanel},
    {"CtrlWDismissesAlsoWhileLocked", ctrl("w"), locked, Command::dismissPanel},
    {"CtrlShiftWIsNoCommand", with(ctrl("w"), true, false, false), idle, Command::none},
    {"CtrlMetaWIsNoCommand", with(ctrl("w"), false, false, true), editing, Command::none},
    {"CtrlCommaOpensSettings", ctrl(","), idle, Command::openSettings},
    {"CtrlCommaOpensSettingsWhileLocked", ctrl(","), locked, Command::openSettings},
    {"CtrlCommaOpensSettingsOverAnEditor", ctrl(","), editing, Command::openSettings},
    {"Ctrl1ShowsTotps", ctrl("1"), onMail, Command::showTotpTab},
    {"Ctrl2ShowsMail", ctrl("2"), idle, Command::showEmailTab},
    {"Ctrl3ShowsCredentials", ctrl("3"), idle, Command::showSecretsTab},
    {"Ctrl1WhileLockedIsNoCommand", ctrl("1"), locked, Command::none},
    {"Ctrl2OverAnEditorIsNoCommand", ctrl("2"), editing, Command::none},
    {"AltOneIsNoCommand", with(plain(Key::other), false, true, false), idle, Command::none},
    {"CtrlNOnTotpsAddsATotp", ctrl("n"), idle, Command::addTotp},
    {"CtrlNOnMailOpensSettings", ctrl("n"), onMail, Command::openSettings},
    {"CtrlNOnCredentialsAddsACredential", ctrl("n"), onSecrets, Command::addSecret},
    {"CtrlNWhileLockedIsNoCommand", ctrl("n"), locked, Command::none},
    {"CtrlNOverAnEditorIsNoCommand", ctrl("n"), editing, Command::none},
    {"CtrlRSyncsMail", ctrl("r"), onSecrets, Command::syncMail},
    {"CtrlRWhileLockedIsNoCommand", ctrl("r"), locked, Command::none},
    {"CtrlROverAnEditorIsNoCommand", ctrl("r"), editing, Command::none},
    {"OtherCtrlLetterIsNoCommand", ctrl("q"), idle, Command::none},
    {"CtrlWithoutCharactersIsNoCommand", ctrl(""), idle, Command::none},
    {"CtrlEscapeIsNoCommand", {.key = Key::escape, .control = true}, editing, Command::none},
    {"EscapeIsEscape", plain(Key::escape), idle, Command::escape},
    {"EscapeOverAnEditor", plain(Key::escape), editing, Command::escape},
    {"EscapeWhileLocked", plain(Key::escape), locked, Command::escape},
    {"ShiftEscapeIsNoCommand", with(plain(Key::escape), true, false, false), editing,
     Command::none},
    {"MetaEscapeIsNoCommand", with(plain(Key::escape), false, false, true), idle, Command::none},
    {"ReturnWhileLockedUnlocks", plain(Key::returnKey), locked, Command::unlock},
    {"ReturnWhileLockedUnlocksOverAnEditor", plain(Key::returnKey), lockedEditing, Command::unlock},
    {"KeypadEnterWhileLockedUnlocks", plain(Key::keypadEnter), locked, Command::unlock},
    {"ReturnActivatesTheSelection", plain(Key::returnKey), idle, Command::activateSelected},
    {"KeypadEnterActivatesTheSelection", plain(Key::keypadEnter), onMail,
     Command::activateSelected},
    {"ReturnGoesToTheEditor", plain(Key::returnKey), editing, Command::none},
    {"AltReturnIsNoCommand", with(plain(Key::returnKey), false, true, false), idle, Command::none},
    {"DownSelectsTheNextRow", plain(Key::downArrow), idle, Command::selectNext},
    {"UpSelectsThePreviousRow", plain(Key::upArrow), onSecrets, Command::selectPrevious},
    {"DownWhileLockedIsNoCommand", plain(Key::downArrow), locked, Command::none},
    {"UpGoesToTheEditor", plain(Key::upArrow), editing, Command::none},
    {"ShiftDownIsNoCommand", with(plain(Key::downArrow), true, false, false), idle, Command::none},
    {"PlainLetterIsNoCommand", {.characters = "w"}, idle, Command::none},
};

class KeyboardTableTest : public ::testing::TestWithParam<Row> {};

TEST_P(KeyboardTableTest, FirstMatchingRowDecides) {
    const Row& row = GetParam();
    EXPECT_EQ(keyboardCommandFor(row.press, row.context), row.expected);
}

// Uses the row's name instead of its index, so inserting a row does not rename the tests after it.
INSTANTIATE_TEST_SUITE_P(Rows, KeyboardTableTest, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

// Arguments for one fromQt call and the KeyPress it must give. The key is a plain int because some
// rows use values with no Qt::Key name, such as 0x426 or 0.
struct QtRow {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    KeyPress expected;
};

// The key code decides where there is one, and the text serves when it is 0: "Ж" arrives without a
// code and becomes "ж". Letters come out in lower case, so W gives "w" and 0x426, the code point
// of "Ц", gives "ц". Named keys such as Escape and Return leave characters empty even though Qt
// supplies text for them.
const QtRow qtRows[] = {
    // With Ctrl held Qt's text is the control character (0x17 for W).
    {"CtrlWFromItsKeyCode",
     Qt::Key_W,
     Qt::ControlModifier,
     QStringLiteral("\x17"),
     {.characters = "w", .control = true}},
    {"CtrlCommaFromItsKeyCode",
     Qt::Key_Comma,
     Qt::ControlModifier,
     QString(),
     {.characters = ",", .control = true}},
    {"MetaOne",
     Qt::Key_1,
     Qt::MetaModifier,
     QStringLiteral("1"),
     {.characters = "1", .meta = true}},
    {"KeypadFlagIgnored",
     Qt::Key_Enter,
     Qt::KeypadModifier,
     QStringLiteral("\r"),
     {.key = Key::keypadEnter}},
    {"ShiftAltReturn",
     Qt::Key_Return,
     Qt::ShiftModifier | Qt::AltModifier,
     QStringLiteral("\r"),
     {.key = Key::returnKey, .shift = true, .alt = true}},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), {.key = Key::escape}},
    {"Arrows", Qt::Key_Up, Qt::KeypadModifier, QString(), {.key = Key::upArrow}},
    {"CtrlOnACyrillicKey",
     0x426,
     Qt::ControlModifier,
     QString(),
     {.characters = "ц", .control = true}},
    {"TypedWithoutAKeyCode", 0, Qt::NoModifier, QStringLiteral("Ж"), {.characters = "ж"}},
    {"NothingTyped", Qt::Key_F5, Qt::NoModifier, QString(), {}},
};

class KeyPressFromQtTest : public ::testing::TestWithParam<QtRow> {};

// Compares KeyPress values as a whole, so a field a row leaves out stands for its default. F5
// without text must therefore equal an empty KeyPress.
TEST_P(KeyPressFromQtTest, ReadsTheKeyAndTheFourModifiers) {
    const QtRow& row = GetParam();
    EXPECT_EQ(KeyPress::fromQt(row.key, row.modifiers, row.text), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, KeyPressFromQtTest, ::testing::ValuesIn(qtRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tovrin
