#pragma once

class QWidget;

namespace tovrin {

class AppStore;

// What the shell's two windows carry. The shell owns the windows; the panel
// and the settings window own what goes inside, over the store.

// The panel's root view, sized to the card.
QWidget* makePanelContent(AppStore& store, QWidget* parent);
// The settings window's root view.
QWidget* makeSettingsContent(AppStore& store, QWidget* parent);

} // namespace tovrin
