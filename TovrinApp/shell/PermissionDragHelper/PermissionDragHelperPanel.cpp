/*
 * Sets up a frameless window that floats above others and has the size of the view it holds.
 */
#include "shell/PermissionDragHelper/PermissionDragHelperPanel.hpp"

#include "shell/PermissionDragHelper/PermissionDragHelperView.hpp"

namespace tovrin {

PermissionDragHelperPanel::PermissionDragHelperPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    setObjectName("permissionHelperPanel");
    setAccessibleName("Tovrin");
    // Must be set before the window is first shown.
    setAttribute(Qt::WA_TranslucentBackground);
    // Covers the moment of showing; the WindowDoesNotAcceptFocus flag above also covers later
    // clicks.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(PermissionDragHelperView::panelSize);
}

} // namespace tovrin
