#pragma once

// What the programs that render docs/ share: the scheme palettes, rendering a
// widget at the reviewers' pixel ratio once it has come to rest, and writing
// the files.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <optional>

class QObject;
class QWidget;

namespace tovrin::gallery {

// Images are drawn at twice the logical size, as on a high-density screen.
constexpr qreal pixelRatio = 2;

// A desktop's dark or light scheme with a blue accent.
QPalette schemePalette(bool dark);

// `widget` with its children over `ground` (transparent by default).
QImage render(QWidget& widget, const QColor& ground = Qt::transparent);

// Text cursors stay shown instead of blinking, so that an image does not
// depend on the moment it was taken.
void stopCursorBlink();

// Delivers the pending events, then brings every running animation under
// `root` to its end, as if its time had passed: a slide, a fade or a sweep is
// shown where it ends, whatever the machine's speed. Endless ones (spinners)
// are left as they are.
void finishAnimations(QObject& root);

// False, with a message on standard error, when the file cannot be written.
bool save(const QImage& image, const QString& path);

// The output folder named on the command line; none, with the usage printed,
// when it is missing.
std::optional<QDir> outputFolder(int argc, char** argv);

} // namespace tovrin::gallery
