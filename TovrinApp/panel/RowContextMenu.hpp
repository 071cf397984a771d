#pragma once

#include <QMenu>

class QAction;

namespace tovrin {

// The menu a list row opens. QMenu knows no destructive entries, so an
// action flagged with `markDestructive` is drawn in the scheme's red (its
// highlighted state keeps the style's own colours, so it stays readable).
class RowContextMenu : public QMenu {
    Q_OBJECT

public:
    explicit RowContextMenu(QWidget* parent = nullptr);

    static void markDestructive(QAction* action);
    static bool isDestructive(const QAction* action);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

} // namespace tovrin
