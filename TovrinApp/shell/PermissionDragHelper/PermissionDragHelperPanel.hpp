#pragma once

#include <QWidget>

namespace tovrin {

// The helper's window: borderless, transparent around its card, above other
// windows, and never taking the focus from the window the user works in.
class PermissionDragHelperPanel : public QWidget {
    Q_OBJECT

public:
    explicit PermissionDragHelperPanel(QWidget* parent = nullptr);
};

} // namespace tovrin
