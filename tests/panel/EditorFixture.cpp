/*
 * Starts the panel with the real editor factory and opens editors through the store: setting the
 * active modal asks for one, settling lets the view react, and the visible editor is then cast to
 * the expected type. The free functions feed text to a widget by key events, input method events
 * or direct insertion.
 */
#include "EditorFixture.hpp"

#include "panel/InlineEditorFactory.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace tovrin::testing {

void EditorFixture::startEditors(VaultData vault) {
    start(std::move(vault));
    view().setEditorFactory(makeInlineEditor);
    settle();
}

void EditorFixture::startEditorsOnDisk() {
    startOnDisk();
    view().setEditorFactory(makeInlineEditor);
    settle();
}

QWidget* EditorFixture::shownEditor() {
    settle();
    QWidget* editor = view().editor();
    // isVisible is also false while a parent is hidden, so an editor that the view holds but
    // doesn't show comes back as null.
    return editor && editor->isVisible() ? editor : nullptr;
}

InlineTotpEditorView* EditorFixture::openTotpEditor(std::optional<TotpItem> item) {
    store().setActiveModal(ActiveModal::addTotp(std::move(item)));
    // qobject_cast passes a null through and gives null for an editor of another class.
    return qobject_cast<InlineTotpEditorView*>(shownEditor());
}

InlineSecretEditorView* EditorFixture::openSecretEditor(std::optional<SecretItem> item,
                                                        CredentialKind kind) {
    store().setActiveModal(ActiveModal::addSecret(std::move(item), kind));
    return qobject_cast<InlineSecretEditorView*>(shownEditor());
}

void EditorFixture::click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    settle();
}

void typeKeys(QWidget* widget, const QString& text) {
    widget->setFocus();
    for (const QChar character : text) {
        // The key code is 0, so the widget has just the event's text to go by.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &release);
    }
}

void commitThroughInputMethod(QWidget* widget, const QString& text) {
    widget->setFocus();
    // The preedit first (the pinyin being composed), then the chosen word.
    QInputMethodEvent compose("zhong", {});
    QApplication::sendEvent(widget, &compose);
    // This event has an empty preedit, so the composed "zhong" disappears and only `text` stays.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
}

void paste(QWidget* lineEdit, const QString& text) {
    // The cast is unchecked: the widget must be a QLineEdit. insert() replaces a selection if
    // there is one.
    static_cast<QLineEdit*>(lineEdit)->insert(text);
}

} // namespace tovrin::testing
