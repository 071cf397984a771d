#include "shell/ShellContent.hpp"

#include "panel/InlineEditorFactory.hpp"
#include "panel/PopoverView.hpp"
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
    auto* panel = new PopoverView(store, parent);
    panel->setEditorFactory(makeInlineEditor);
    return panel;
}

QWidget* makeSettingsContent(AppStore& store, QWidget* parent) {
    const auto title = store.l10n().settings();
    return placeholderPage("settingsContent",
                           QString::fromUtf8(title.data(), qsizetype(title.size())), parent);
}

} // namespace tovrin
