#pragma once

class QWidget;

namespace tovrin {

class AppStore;

// What the shell's two windows carry. The shell owns the windows; the panel
// and the settings window own what goes inside, over the store.

// The panel's root view. It fills the panel window and draws the card inside
// `panelCardInsets`, with the card's shadow in the margin.
QWidget* makePanelContent(AppStore& store, QWidget* parent);
// The settings window's root view.
QWidget* makeSettingsContent(AppStore& store, QWidget* parent);

} // namespace tovrin
