// What each row's closures do: the store operation, the copied id, the label
// and whether the copy clears itself.
#include "DesignSystem/PanelHoverHeaderState.hpp"
#include "panel/PopoverView.hpp"
#include "state/AppStore.hpp"

namespace tovrin {

namespace {

HoverControlAction hoverReporter(PanelHoverHeaderState& hover) {
    return
        [&hover](const QString& controlId, bool hovering) { hover.setHover(controlId, hovering); };
}

} // namespace

TotpRowActions PopoverView::totpRowActions(const TotpItem& item) {
    AppStore& store = store_;
    const QPointer<PopoverView> self(this);
    TotpRowActions actions;
    actions.onHoverControl = hoverReporter(*hoverHeader_);
    actions.onCopyCode = [&store, item](const std::string& code) {
        store.copyToClipboard(code, "totp-" + item.id, item.displayName(), true);
    };
    actions.onCopyAiCommand = [&store, item] { store.copyTotpAiCommand(item); };
    actions.onCopySecret = [&store, item] {
        store.copyToClipboard(item.secret, std::nullopt, std::string(store.l10n().secret()), true);
    };
    actions.onToggleReveal = [self, item] {
        if (self) {
            self->toggleTotpReveal(item);
        }
    };
    actions.onToggleFavorite = [&store, id = item.id] { store.toggleTotpFavorite(id); };
    actions.onEdit = [&store, item] { store.setActiveModal(ActiveModal::addTotp(item)); };
    // The URI carries the secret, so it is handed out only after the owner
    // authenticates, like a reveal.
    actions.onCopyUri = [&store, item] {
        store.authenticateForReveal([&store, item](bool approved) {
            if (approved) {
                store.copyToClipboard(item.otpauthURI(), std::nullopt, std::string("URI"), true);
            }
        });
    };
    actions.onDelete = [&store, id = item.id] { store.deleteTotp(id); };
    return actions;
}

EmailRowActions PopoverView::emailRowActions(const EmailOtpRecord& record) {
    AppStore& store = store_;
    const QPointer<PopoverView> self(this);
    EmailRowActions actions;
    actions.onHoverControl = hoverReporter(*hoverHeader_);
    actions.onCopyCode = [&store, id = record.id,
                          label = record.displayIssuer()](const std::string& code) {
        store.copyToClipboard(code, "email-" + id, label, true);
        store.markEmailUsed(id);
    };
    actions.onOpenLink = [self, record](const QUrl& url) {
        if (self) {
            self->openLink(record, url);
        }
    };
    actions.onCopyLink = [&store, id = record.id](const std::string& link) {
        store.copyToClipboard(link, std::nullopt, store.l10n().pick("链接", "Link"), true);
        store.markEmailUsed(id);
    };
    actions.onReextract = [&store, record] { store.reextractEmailWithAI(record); };
    actions.onDelete = [&store, id = record.id] { store.deleteEmail(id); };
    return actions;
}

void PopoverView::openLink(const EmailOtpRecord& record, const QUrl&) {
    // The store opens the record's own link text (the row offers only web
    // links) and, when the system could not open it, says so and leaves the
    // record unused.
    if (store_.openEmailLink(record)) {
        store_.showToast(
            store_.l10n().pick("已打开链接 · 30s 后清理", "Opened link · Clears in 30s"));
    }
}

SecretRowActions PopoverView::secretRowActions(const SecretItem& sec) {
    AppStore& store = store_;
    const QPointer<PopoverView> self(this);
    SecretRowActions actions;
    actions.onHoverControl = hoverReporter(*hoverHeader_);
    actions.onCopyPrimary = [&store, sec] {
        const std::string label = sec.kind == CredentialKind::login
                                      ? sec.name + store.l10n().pick(" 密码", " Password")
                                      : sec.name;
        store.copyToClipboard(sec.value, "sec-" + sec.id, label, true);
    };
    actions.onCopyUsername = [&store, sec] {
        store.copyToClipboard(sec.username, "sec-user-" + sec.id,
                              std::string(store.l10n().username()), false);
    };
    actions.onCopyLoginTotp = [&store, sec](const std::string& code) {
        store.copyToClipboard(code, "sec-totp-" + sec.id, sec.name + " 2FA", true);
    };
    actions.onCopyAiCommand = [&store, sec] { store.copySecretAiCommand(sec); };
    actions.onCopyReference = [&store](const std::string& reference, const std::string& label) {
        store.copyToClipboard(reference, std::nullopt, label, false);
    };
    actions.onToggleReveal = [self, sec] {
        if (self) {
            self->toggleSecretReveal(sec);
        }
    };
    actions.onUpdatePolicy = [&store, id = sec.id](AiAccessPolicy policy) {
        store.setAiPolicy(id, policy);
    };
    actions.onToggleFavorite = [&store, id = sec.id] { store.toggleSecretFavorite(id); };
    actions.onEdit = [&store, sec] { store.setActiveModal(ActiveModal::addSecret(sec, sec.kind)); };
    actions.onDelete = [&store, id = sec.id] { store.deleteSecret(id); };
    return actions;
}

} // namespace tovrin
