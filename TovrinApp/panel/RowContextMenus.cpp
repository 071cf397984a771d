/*
 * Fills the context menus of three kinds of list row. Each fill function appends its entries in
 * display order through addEntry(), which ties a title, an object name, an optional icon and a
 * callback to a new action. Entries that depend on a current code or a link are left out, not
 * disabled, when there is none. Callbacks and the values they pass are copied into the actions, so
 * an open menu keeps the codes, links and references it was filled with. Nothing is cleared first,
 * so filling the same menu twice would repeat its entries.
 */
#include "panel/RowContextMenus.hpp"

#include "panel/MenuSymbolIcon.hpp"
#include "panel/PanelText.hpp"
#include "panel/RowContextMenu.hpp"

#include <QAction>
#include <QMenu>
#include <functional>

namespace tovrin {

namespace {

// The action belongs to `menu`, which is also the context of the connection, so both go away with
// it. Without a symbol the entry has no icon; with one, the icon colour is read from the menu's
// palette here, as the entry is added.
QAction* addEntry(QMenu& menu, const char* objectName, std::string_view title,
                  std::function<void()> action, const char* symbol = nullptr) {
    QAction* entry = menu.addAction(qtText(title));
    entry->setObjectName(QString::fromLatin1(objectName));
    if (symbol) {
        entry->setIcon(menuSymbolIcon(QString::fromLatin1(symbol),
                                      menu.palette().color(QPalette::WindowText)));
    }
    QObject::connect(entry, &QAction::triggered, &menu, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
    return entry;
}

void addDeleteEntry(QMenu& menu, const L10n& texts, std::function<void()> action) {
    // The flag only shows when the menu is a RowContextMenu; in a plain QMenu the entry looks like
    // the others.
    RowContextMenu::markDestructive(
        addEntry(menu, "delete", texts.deleteAction(), std::move(action)));
}

} // namespace

void fillTotpRowMenu(QMenu& menu, const TotpItem& item, const std::optional<TotpCode>& code,
                     bool isSecretRevealed, const L10n& texts, const TotpRowActions& actions) {
    addEntry(menu, "copyAiCommand", texts.copyAICommand(), actions.onCopyAiCommand, "terminal");
    if (code) {
        addEntry(
            menu, "copyCode", texts.copyCode(),
            [onCopyCode = actions.onCopyCode, text = code->code] { callIfSet(onCopyCode, text); });
    }
    // Title and symbol describe what the click will do, not the current state.
    addEntry(menu, "toggleReveal",
             isSecretRevealed ? texts.pick("隐藏密钥", "Hide Secret")
                              : texts.pick("查看密钥", "Reveal Secret"),
             actions.onToggleReveal, isSecretRevealed ? "eye.slash" : "eye");
    menu.addSeparator();
    addEntry(menu, "toggleFavorite", item.favorite ? texts.unpin() : texts.pin(),
             actions.onToggleFavorite);
    addEntry(menu, "edit", texts.edit(), actions.onEdit);
    addEntry(menu, "copyOtpauthUri", texts.copyOtpauthUri(), actions.onCopyUri);
    menu.addSeparator();
    addDeleteEntry(menu, texts, actions.onDelete);
}

void fillEmailRowMenu(QMenu& menu, const std::optional<std::string>& code,
                      const std::optional<std::string>& link, const std::optional<QUrl>& linkUrl,
                      bool isAiConfigured, const L10n& texts, const EmailRowActions& actions) {
    if (code) {
        addEntry(menu, "copyCode", texts.copyCode(),
                 [onCopyCode = actions.onCopyCode, text = *code] { callIfSet(onCopyCode, text); });
    }
    // Both are needed: opening takes the parsed URL, while copying takes the link as text.
    if (linkUrl && link) {
        addEntry(menu, "openLink", texts.openLink(),
                 [onOpenLink = actions.onOpenLink, url = *linkUrl] { callIfSet(onOpenLink, url); });
        addEntry(menu, "copyLink", texts.copyLink(),
                 [onCopyLink = actions.onCopyLink, text = *link] { callIfSet(onCopyLink, text); });
    }
    if (isAiConfigured) {
        addEntry(menu, "reextract", texts.reextractWithAI(), actions.onReextract);
    }
    // With no code, no link and no AI this separator comes first in the menu; QMenu hides leading
    // separators by default.
    menu.addSeparator();
    addDeleteEntry(menu, texts, actions.onDelete);
}

void fillSecretRowMenu(QMenu& menu, const SecretItem& secret, const std::optional<TotpCode>& code,
                       bool isRevealed, const L10n& texts, const SecretRowActions& actions) {
    const bool isLogin = secret.kind == CredentialKind::login;
    addEntry(menu, "copyAiCommand", texts.copyAICommand(), actions.onCopyAiCommand, "terminal");
    addEntry(menu, "toggleReveal",
             isRevealed ? texts.pick("隐藏明文", "Hide") : texts.pick("查看明文", "Reveal"),
             actions.onToggleReveal, isRevealed ? "eye.slash" : "eye");
    menu.addSeparator();
    // Builds the callback for one reference entry. The label becomes a std::string because a
    // string_view would not keep its characters alive until the click.
    const auto copyReference = [onCopyReference = actions.onCopyReference](std::string reference,
                                                                           std::string_view label) {
        return [onCopyReference, reference = std::move(reference), label = std::string(label)] {
            callIfSet(onCopyReference, reference, label);
        };
    };
    if (isLogin) {
        addEntry(menu, "copyPassword", texts.copyPassword(), actions.onCopyPrimary);
        if (!secret.username.empty()) {
            addEntry(menu, "copyUsername", texts.copyUsername(), actions.onCopyUsername);
        }
        // This entry needs a current code, while the TOTP reference below needs only a stored
        // secret, so a login can offer the reference with no code to copy.
        if (code) {
            addEntry(menu, "copyTotp", texts.copyTotp(),
                     [onCopyLoginTotp = actions.onCopyLoginTotp, text = code->code] {
                         callIfSet(onCopyLoginTotp, text);
                     });
        }
        QMenu* references = menu.addMenu(qtText(texts.copyReference()));
        references->setObjectName("copyReferenceMenu");
        // The parent menu shows the submenu's action, not the submenu object, so the action needs
        // an object name of its own.
        references->menuAction()->setObjectName("copyReference");
        addEntry(*references, "referencePassword", texts.password(),
                 copyReference(secret.passwordReferenceURI(), texts.password()));
        addEntry(*references, "referenceUsername", texts.username(),
                 copyReference(secret.usernameReferenceURI(), texts.username()));
        if (!secret.totpSecret.empty()) {
            addEntry(*references, "referenceTotp", "TOTP",
                     copyReference(secret.totpReferenceURI(), "TOTP"));
        }
    } else {
        addEntry(menu, "copyValue", texts.copyValue(), actions.onCopyPrimary);
        addEntry(menu, "copyReference", texts.copyReference(),
                 copyReference(secret.referenceURI(), texts.pick("引用", "Reference")));
    }
    QMenu* policies = menu.addMenu(qtText(texts.aiAccess()));
    policies->setObjectName("aiAccessMenu");
    policies->menuAction()->setObjectName("aiAccess");
    // Only the entry equal to the secret's present policy gets the checkmark icon. The loop
    // variable is captured by value, because each entry must keep its own policy after the loop
    // has ended.
    for (const AiAccessPolicy policy :
         {AiAccessPolicy::deny, AiAccessPolicy::prompt, AiAccessPolicy::allow}) {
        const std::string name(rawValue(policy));
        QAction* entry = addEntry(
            *policies, ("policy-" + name).c_str(), texts.policyLabel(policy),
            [onUpdatePolicy = actions.onUpdatePolicy, policy] {
                callIfSet(onUpdatePolicy, policy);
            },
            policy == secret.aiPolicy ? "checkmark" : nullptr);
        entry->setObjectName(QString::fromStdString("policy-" + name));
    }
    menu.addSeparator();
    addEntry(menu, "toggleFavorite", secret.favorite ? texts.unpin() : texts.pin(),
             actions.onToggleFavorite);
    addEntry(menu, "edit", texts.edit(), actions.onEdit);
    menu.addSeparator();
    addDeleteEntry(menu, texts, actions.onDelete);
}

} // namespace tovrin
