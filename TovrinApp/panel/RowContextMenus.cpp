#include "panel/RowContextMenus.hpp"

#include "panel/MenuSymbolIcon.hpp"
#include "panel/PanelText.hpp"
#include "panel/RowContextMenu.hpp"

#include <QAction>
#include <QMenu>
#include <functional>

namespace tovrin {

namespace {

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

void addDeleteEntry(QMenu& menu, const L10n& L, std::function<void()> action) {
    RowContextMenu::markDestructive(addEntry(menu, "delete", L.deleteAction(), std::move(action)));
}

} // namespace

void fillTotpRowMenu(QMenu& menu, const TotpItem& item, const std::optional<TotpCode>& code,
                     bool isSecretRevealed, const L10n& L, const TotpRowActions& actions) {
    addEntry(menu, "copyAiCommand", L.copyAICommand(), actions.onCopyAiCommand, "terminal");
    if (code) {
        addEntry(
            menu, "copyCode", L.copyCode(),
            [onCopyCode = actions.onCopyCode, text = code->code] { callIfSet(onCopyCode, text); });
    }
    addEntry(menu, "toggleReveal",
             isSecretRevealed ? L.pick("隐藏密钥", "Hide Secret")
                              : L.pick("查看密钥", "Reveal Secret"),
             actions.onToggleReveal, isSecretRevealed ? "eye.slash" : "eye");
    menu.addSeparator();
    addEntry(menu, "toggleFavorite", item.favorite ? L.unpin() : L.pin(), actions.onToggleFavorite);
    addEntry(menu, "edit", L.edit(), actions.onEdit);
    addEntry(menu, "copyOtpauthUri", L.copyOtpauthUri(), actions.onCopyUri);
    menu.addSeparator();
    addDeleteEntry(menu, L, actions.onDelete);
}

void fillEmailRowMenu(QMenu& menu, const std::optional<std::string>& code,
                      const std::optional<std::string>& link, const std::optional<QUrl>& linkUrl,
                      bool isAiConfigured, const L10n& L, const EmailRowActions& actions) {
    if (code) {
        addEntry(menu, "copyCode", L.copyCode(),
                 [onCopyCode = actions.onCopyCode, text = *code] { callIfSet(onCopyCode, text); });
    }
    if (linkUrl && link) {
        addEntry(menu, "openLink", L.openLink(),
                 [onOpenLink = actions.onOpenLink, url = *linkUrl] { callIfSet(onOpenLink, url); });
        addEntry(menu, "copyLink", L.copyLink(),
                 [onCopyLink = actions.onCopyLink, text = *link] { callIfSet(onCopyLink, text); });
    }
    if (isAiConfigured) {
        addEntry(menu, "reextract", L.reextractWithAI(), actions.onReextract);
    }
    menu.addSeparator();
    addDeleteEntry(menu, L, actions.onDelete);
}

void fillSecretRowMenu(QMenu& menu, const SecretItem& sec, const std::optional<TotpCode>& code,
                       bool isRevealed, const L10n& L, const SecretRowActions& actions) {
    const bool isLogin = sec.kind == CredentialKind::login;
    addEntry(menu, "copyAiCommand", L.copyAICommand(), actions.onCopyAiCommand, "terminal");
    addEntry(menu, "toggleReveal",
             isRevealed ? L.pick("隐藏明文", "Hide") : L.pick("查看明文", "Reveal"),
             actions.onToggleReveal, isRevealed ? "eye.slash" : "eye");
    menu.addSeparator();
    const auto copyReference = [onCopyReference = actions.onCopyReference](std::string reference,
                                                                           std::string_view label) {
        return [onCopyReference, reference = std::move(reference), label = std::string(label)] {
            callIfSet(onCopyReference, reference, label);
        };
    };
    if (isLogin) {
        addEntry(menu, "copyPassword", L.copyPassword(), actions.onCopyPrimary);
        if (!sec.username.empty()) {
            addEntry(menu, "copyUsername", L.copyUsername(), actions.onCopyUsername);
        }
        if (code) {
            addEntry(menu, "copyTotp", L.copyTotp(),
                     [onCopyLoginTotp = actions.onCopyLoginTotp, text = code->code] {
                         callIfSet(onCopyLoginTotp, text);
                     });
        }
        QMenu* references = menu.addMenu(qtText(L.copyReference()));
        references->setObjectName("copyReferenceMenu");
        references->menuAction()->setObjectName("copyReference");
        addEntry(*references, "referencePassword", L.password(),
                 copyReference(sec.passwordReferenceURI(), L.password()));
        addEntry(*references, "referenceUsername", L.username(),
                 copyReference(sec.usernameReferenceURI(), L.username()));
        if (!sec.totpSecret.empty()) {
            addEntry(*references, "referenceTotp", "TOTP",
                     copyReference(sec.totpReferenceURI(), "TOTP"));
        }
    } else {
        addEntry(menu, "copyValue", L.copyValue(), actions.onCopyPrimary);
        addEntry(menu, "copyReference", L.copyReference(),
                 copyReference(sec.referenceURI(), L.pick("引用", "Reference")));
    }
    QMenu* policies = menu.addMenu(qtText(L.aiAccess()));
    policies->setObjectName("aiAccessMenu");
    policies->menuAction()->setObjectName("aiAccess");
    for (const AiAccessPolicy policy :
         {AiAccessPolicy::deny, AiAccessPolicy::prompt, AiAccessPolicy::allow}) {
        const std::string name(rawValue(policy));
        QAction* entry = addEntry(
            *policies, ("policy-" + name).c_str(), L.policyLabel(policy),
            [onUpdatePolicy = actions.onUpdatePolicy, policy] {
                callIfSet(onUpdatePolicy, policy);
            },
            policy == sec.aiPolicy ? "checkmark" : nullptr);
        entry->setObjectName(QString::fromStdString("policy-" + name));
    }
    menu.addSeparator();
    addEntry(menu, "toggleFavorite", sec.favorite ? L.unpin() : L.pin(), actions.onToggleFavorite);
    addEntry(menu, "edit", L.edit(), actions.onEdit);
    menu.addSeparator();
    addDeleteEntry(menu, L, actions.onDelete);
}

} // namespace tovrin
