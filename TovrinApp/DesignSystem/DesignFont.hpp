#pragma once

#include <QFont>

namespace tovrin {

// Fonts at sizes in logical pixels, which may be fractional (11.5, 8.5).
// The desktop has no rounded design of its UI font; numerals and initials use
// the UI font itself.
namespace DesignFont {

QFont system(qreal pixelSize, QFont::Weight weight = QFont::Normal);
QFont rounded(qreal pixelSize, QFont::Weight weight = QFont::Normal);
QFont monospaced(qreal pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace DesignFont

} // namespace tovrin
