/*
 * Tags menu actions with a dynamic property and, when the menu builds the style option for such an
 * action, recolours its text red.
 */
#include "panel/RowContextMenu.hpp"

#include "DesignSystem/DesignPalette.hpp"

#include <QAction>
#include <QStyleOptionMenuItem>

namespace tovrin {

namespace {

constexpr const char* destructiveProperty = "tovrinDestructive";

} // namespace

RowContextMenu::RowContextMenu(QWidget* parent) : QMenu(parent) {}

void RowContextMenu::markDestructive(QAction* action) {
    action->setProperty(destructiveProperty, true);
}

bool RowContextMenu::isDestructive(const QAction* action) {
    return action && action->property(destructiveProperty).toBool();
}

// The base call must come first, since it fills the palette that is changed here. Disabled entries
// return early and keep the style's disabled colours.
void RowContextMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    if (!isDestructive(action) || !action->isEnabled()) {
        return;
    }
    const QColor red = DesignPalette::of(option->palette).red;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
            option->palette.setColor(group, role, red);
        }
    }
}

} // namespace tovrin
