#include "shell/ShellContent.hpp"

#include "DesignSystem/PanelBackdrop.hpp"
#include "panel/InlineEditorFactory.hpp"
#include "panel/PopoverView.hpp"
#include "shell/PanelGeometry.hpp"
#include "state/AppStore.hpp"

#include <QLabel>
#include <QVBoxLayout>

namespace tovrin {
namespace {

// Stands in until the real view exists: a plain page with the window's name.
QWidget* placeholderPage(const char* name, const QString& title, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QString::fromLatin1(name));
    page->setAccessibleName(title);
    page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(title, page);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

} // namespace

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
    const auto title = store.l10n().settings();
    return placeholderPage("settingsContent",
                           QString::fromUtf8(title.data(), qsizetype(title.size())), parent);
}

} // namespace tovrin
