#include "shell/ShellContent.hpp"

#include "DesignSystem/PanelBackdrop.hpp"
#include "panel/InlineEditorFactory.hpp"
#include "panel/PopoverView.hpp"
#include "platform/XdgAutostartLoginItem.hpp"
#include "settings/SettingsView.hpp"
#include "shell/PanelGeometry.hpp"
#include "state/AppStore.hpp"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace tovrin {

QWidget* makePanelContent(AppStore& store, QWidget* parent) {
    // The backdrop draws the card and its shadow in the margin around it; the
    // panel's view lies on the card.
    auto* backdrop = new PanelBackdrop(parent);
    backdrop->setObjectName(QStringLiteral("panelContent"));
    backdrop->setAccessibleName(QStringLiteral("Tovrin"));
    backdrop->setCardMargins(panelCardInsets);
    auto* layout = new QVBoxLayout(backdrop);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new PopoverView(store, backdrop);
    view->setCardBackdropVisible(false);
    view->setEditorFactory(makeInlineEditor);
    layout->addWidget(view);
    return backdrop;
}

QWidget* makeSettingsContent(AppStore& store, QWidget* parent) {
    // Launch at login starts this very program.
    auto loginItem = std::make_shared<XdgAutostartLoginItem>(
        "io.tovrin.Tovrin", QCoreApplication::applicationFilePath().toStdString());
    return new SettingsView(store, std::move(loginItem), parent);
}

} // namespace tovrin
