#include "state/KeyPress.hpp"

namespace tovrin {

KeyPress KeyPress::fromQt(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    KeyPress press;
    press.shift = modifiers.testFlag(Qt::ShiftModifier);
    press.control = modifiers.testFlag(Qt::ControlModifier);
    press.alt = modifiers.testFlag(Qt::AltModifier);
    press.meta = modifiers.testFlag(Qt::MetaModifier);
    switch (key) {
    case Qt::Key_Escape:
        press.key = Key::escape;
        return press;
    case Qt::Key_Return:
        press.key = Key::returnKey;
        return press;
    case Qt::Key_Enter:
        press.key = Key::keypadEnter;
        return press;
    case Qt::Key_Down:
        press.key = Key::downArrow;
        return press;
    case Qt::Key_Up:
        press.key = Key::upArrow;
        return press;
    default:
        break;
    }
    // Qt numbers the keys that type a character by that character in upper
    // case; the special keys lie above the Unicode range.
    if (key > 0 && key < Qt::Key_Escape) {
        const char32_t code = static_cast<char32_t>(key);
        press.characters = QString::fromUcs4(&code, 1).toLower().toStdString();
        return press;
    }
    // A key without a code of its own (typed through an input method, say).
    QString typed;
    for (const QChar character : text) {
        if (character.category() != QChar::Other_Control) {
            typed += character;
        }
    }
    press.characters = typed.toLower().toStdString();
    return press;
}

} // namespace tovrin
