#pragma once

#include <QColor>
#include <QIcon>
#include <QStringView>

namespace tovrin {

// A menu entry's icon: the symbol drawn in `color` at the menu's icon size,
// for both the normal and the high pixel ratio. An unknown symbol gives a
// null icon, so the entry shows no image.
QIcon menuSymbolIcon(QStringView symbol, const QColor& color);

} // namespace tovrin
