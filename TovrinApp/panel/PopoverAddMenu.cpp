// The add menu under the header's add button.
#include "DesignSystem/PanelHoverHeaderState.hpp"
#include "panel/AddHeaderCircleButton.hpp"
#include "panel/MenuSymbolIcon.hpp"
#include "panel/PanelText.hpp"
#include "panel/PopoverView.hpp"
#include "state/AppStore.hpp"

#include <QMenu>

namespace tovrin {

// Builds a new menu for each call, so its texts follow the store's current language. The caller
// owns the result; the parent given to it does not clash with that, because a deleted QObject
// leaves its parent's list of children.
std::unique_ptr<QMenu> PopoverView::buildAddMenu() {
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName("addMenu");
    const L10n texts = store_.l10n();
    // Taken from the menu's palette so the icons match the entries' text.
    const QColor iconColor = menu->palette().color(QPalette::WindowText);
    const auto add = [&](const char* objectName, const QString& title, const char* symbol,
                         std::function<void()> action) {
        QAction* entry =
            menu->addAction(menuSymbolIcon(QString::fromLatin1(symbol), iconColor), title);
        entry->setObjectName(QString::fromLatin1(objectName));
        connect(entry, &QAction::triggered, this, std::move(action));
    };
    add("scanQR", qtText(texts.scanQR()), "qrcode.viewfinder", [this] { store_.scanScreenQR(); });
    add("scanClipboard", QString::fromStdString(texts.pick("剪贴板识别", "Scan Clipboard")),
        "doc.on.clipboard", [this] { store_.scanClipboardQR(); });
    menu->addSeparator();
    add("addTwoFA", qtText(texts.addTwoFA()), "key.fill",
        [this] { store_.setActiveModal(ActiveModal::addTotp()); });
    // This entry and the login one open the same modal and differ only in the credential kind.
    add("addKVSecret", qtText(texts.addKVSecret()), "key.horizontal", [this] {
        store_.setActiveModal(ActiveModal::addSecret(std::nullopt, CredentialKind::kv));
    });
    add("addLogin", qtText(texts.addLogin()), "person.badge.key", [this] {
        store_.setActiveModal(ActiveModal::addSecret(std::nullopt, CredentialKind::login));
    });
    return menu;
}

void PopoverView::showAddMenu() {
    std::unique_ptr<QMenu> menu = buildAddMenu();
    // The panel would close on losing focus to the menu.
    if (store_.onRequestSuppressAutoDismiss) {
        store_.onRequestSuppressAutoDismiss(true);
    }
    // Places the menu 6 pixels under the visible face, aligned with its left edge, in the screen
    // coordinates exec() expects.
    const QRectF face = addButton_->faceRect();
    const QPoint below =
        addButton_->mapToGlobal(QPoint(qRound(face.left()), qRound(face.bottom() + 6)));
    // Blocks until the menu closes, and the chosen entry's action runs before it returns, so
    // auto-dismiss is still suppressed during that action.
    menu->exec(below);
    if (store_.onRequestSuppressAutoDismiss) {
        store_.onRequestSuppressAutoDismiss(false);
    }
    // The pointer may have left the button while the menu was open, so the hover is cleared here
    // without relying on a leave event.
    hoverHeader_->setHover("add", false);
}

} // namespace tovrin
