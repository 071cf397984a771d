#pragma once

#include "state/ActiveModal.hpp"

class QWidget;

namespace tovrin {

class AppStore;

// The inline editor that `modal` asks for, made afresh for it: the panel
// calls it whenever the open editor changes, so one item's fields never end
// up saved as another's.
QWidget* makeInlineEditor(AppStore& store, const ActiveModal& modal, QWidget* parent);

} // namespace tovrin
