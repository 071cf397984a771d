#include "shell/ShellContent.hpp"

#include "DesignSystem/PanelBackdrop.hpp"
#include "platform/XdgAutostartLoginItem.hpp"
#include "settings/SettingsView.hpp"
#include "shell/PanelGeometry.hpp"
#include "state/AppStore.hpp"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace tovrin {

QWidget* makePanelContent(AppStore&, QWidget* parent) {
    auto* backdrop = new PanelBackdrop(parent);
    backdrop->setObjectName(QStringLiteral("panelContent"));
    backdrop->setAccessibleName(QStringLiteral("Tovrin"));
    backdrop->setCardMargins(panelCardInsets);
    auto* layout = new QVBoxLayout(backdrop);
    auto* label = new QLabel(QStringLiteral("Tovrin"), backdrop);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return backdrop;
}

QWidget* makeSettingsContent(AppStore& store, QWidget* parent) {
    // Launch at login starts this very program.
    auto loginItem = std::make_shared<XdgAutostartLoginItem>(
        "io.tovrin.Tovrin", QCoreApplication::applicationFilePath().toStdString());
    return new SettingsView(store, std::move(loginItem), parent);
}

} // namespace tovrin
