#pragma once

#include <QString>
#include <Qt>
#include <string>

namespace tovrin {

// A key press as the panel hands it to the store, free of any widget type so
// that the store's keyboard commands run headless. Of the modifiers only
// these four count; Caps Lock, Num Lock and the keypad flag never do.
struct KeyPress {
    enum class Key { other, escape, returnKey, keypadEnter, downArrow, upArrow };

    Key key = Key::other;
    // What the key types without modifiers, lower-cased ("w", ",", "1");
    // empty for keys that type nothing.
    std::string characters{};
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool meta = false;

    // Only Ctrl among the four: the panel's shortcut chord.
    bool isControlOnly() const { return control && !shift && !alt && !meta; }
    bool hasNoModifier() const { return !control && !shift && !alt && !meta; }

    // From a Qt key event's key(), modifiers() and text(). With Ctrl held the
    // text is a control character, so printable keys are read from the key
    // code instead.
    static KeyPress fromQt(int key, Qt::KeyboardModifiers modifiers, const QString& text);

    bool operator==(const KeyPress&) const = default;
};

} // namespace tovrin
