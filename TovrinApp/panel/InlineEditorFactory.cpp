/*
 * Turns the active modal into a new editor widget under `parent`, trying TOTP first, then secret;
 * a modal with neither gets an empty QWidget, never null.
 */
#include "panel/InlineEditorFactory.hpp"

#include "panel/InlineSecretEditorView.hpp"
#include "panel/InlineTotpEditorView.hpp"

namespace tovrin {

QWidget* makeInlineEditor(AppStore& store, const ActiveModal& modal, QWidget* parent) {
    if (const auto* totp = modal.totpEditor()) {
        return new InlineTotpEditorView(store, totp->item, parent);
    }
    if (const auto* secret = modal.secretEditor()) {
        return new InlineSecretEditorView(store, secret->item, secret->kind, parent);
    }
    return new QWidget(parent);
}

} // namespace tovrin
