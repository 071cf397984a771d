/*
 * Builds the sets of closures that connect the controls in a list row to operations on the store.
 * A list source asks for a set when it binds a row, and the row calls the closures later, on a
 * click or hover. They therefore hold the store by reference and the item's id, or a full copy of
 * the item, by value: the list's own items may have been replaced by then.
 */
#include "panel/PopoverRowBindings.hpp"

#include "DesignSystem/PanelHoverHeaderState.hpp"
#include "state/AppStore.hpp"

namespace tovrin {

namespace {

HoverControlAction hoverReporter(PanelHoverHeaderState& hover) {
    // Reports entering and leaving alike under the control's id; the header title turns that id
    // into a label. The hover state must outlive the closure.
    return
        [&hover](const QString& controlId, bool hovering) { hover.setHover(controlId, hovering); };
}

} // namespace

TotpRowActions PopoverRowBindings::totpRowActions(const TotpItem& item) const {
    // A local reference lets the closures capture the store itself; naming store_ in them would
    // capture this and tie them to the life of the bindings object.
    AppStore& store = store_;
    TotpRowActions actions;
    actions.onHoverControl = hoverReporter(hover_);
    // The row offers the code it shows; the store copies the ticker's code
    // of the moment, which is the same one.
    actions.onCopyCode = [&store, id = item.id](const std::string&) { store.copyTotpCode(id); };
    actions.onCopyAiCommand = [&store, id = item.id] { store.copyTotpAiCommand(id); };
    // Copies the secret as it was when the row was bound, while the label is looked up at the
    // click and so follows the current language.
    actions.onCopySecret = [&store, item] {
        store.clipboard().copy(item.secret, std::nullopt, std::string(store.l10n().secret()),
                               AutoClear::afterDelay);
    };
    actions.onToggleReveal = [&store, id = item.id] {
        store.revealGate().toggleReveal({RowKind::totp, id});
    };
    actions.onToggleFavorite = [&store, id = item.id] { store.toggleTotpFavorite(id); };
    actions.onEdit = [&store, item] { store.setActiveModal(ActiveModal::addTotp(item)); };
    // The URI carries the secret, so it is handed out only after the owner
    // authenticates, like a reveal.
    actions.onCopyUri = [&store, item] {
        // The answer comes through a callback that may run after the row is gone, so a copy of the
        // item travels with it. On refusal nothing is copied.
        store.revealGate().authenticateForReveal([&store, item](bool approved) {
            if (approved) {
                store.clipboard().copy(item.otpauthURI(), std::nullopt, std::string("URI"),
                                       AutoClear::afterDelay);
            }
        });
    };
    actions.onDelete = [&store, id = item.id] { store.deleteTotp(id); };
    return actions;
}

EmailRowActions PopoverRowBindings::emailRowActions(const EmailOtpRecord& record) const {
    AppStore& store = store_;
    EmailRowActions actions;
    actions.onHoverControl = hoverReporter(hover_);
    actions.onCopyCode = [&store, id = record.id](const std::string&) { store.copyEmailCode(id); };
    // The store opens the record's own link text (the row offers only web
    // links) and, when the system could not open it, says so and leaves the
    // record unused.
    actions.onOpenLink = [&store, record](const QUrl&) {
        if (store.openEmailLink(record)) {
            store.showToast(
                store.l10n().pick("已打开链接 · 30s 后清理", "Opened link · Clears in 30s"),
                ToastKind::success);
        }
    };
    actions.onCopyLink = [&store, id = record.id](const std::string&) { store.copyEmailLink(id); };
    actions.onReextract = [&store, record] { store.reextractEmailWithAI(record); };
    actions.onDelete = [&store, id = record.id] { store.deleteEmail(id); };
    return actions;
}

SecretRowActions PopoverRowBindings::secretRowActions(const SecretItem& secret) const {
    AppStore& store = store_;
    SecretRowActions actions;
    actions.onHoverControl = hoverReporter(hover_);
    actions.onCopyPrimary = [&store, id = secret.id] { store.copySecret(id, SecretField::value); };
    actions.onCopyUsername = [&store, id = secret.id] {
        store.copySecret(id, SecretField::username);
    };
    actions.onCopyLoginTotp = [&store, id = secret.id](const std::string&) {
        store.copySecret(id, SecretField::totpCode);
    };
    actions.onCopyAiCommand = [&store, id = secret.id] { store.copySecretAiCommand(id); };
    actions.onCopyReference = [&store](const std::string& reference, const std::string& label) {
        // Unlike the TOTP secret and URI above, the reference is copied with no timed clear.
        store.clipboard().copy(reference, std::nullopt, label, AutoClear::never);
    };
    actions.onToggleReveal = [&store, id = secret.id] {
        store.revealGate().toggleReveal({RowKind::secret, id});
    };
    actions.onUpdatePolicy = [&store, id = secret.id](AiAccessPolicy policy) {
        store.setAiPolicy(id, policy);
    };
    actions.onToggleFavorite = [&store, id = secret.id] { store.toggleSecretFavorite(id); };
    actions.onEdit = [&store, secret] {
        // The kind is passed beside the item; the empty list's button opens the same modal with no
        // item and the kind kv.
        store.setActiveModal(ActiveModal::addSecret(secret, secret.kind));
    };
    actions.onDelete = [&store, id = secret.id] { store.deleteSecret(id); };
    return actions;
}

} // namespace tovrin
