#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace tovrin {

// The drawn identity: the tray image and the application icons.
namespace TovrinBrandIcon {

inline constexpr QSizeF menuBarImageSize{20, 18};
inline constexpr const char* accessibleName = "Tovrin";
// Where the application icons "AppIcon" and "AppIconDark" are kept, as
// "<name>-<size>.png" rendered at build time from the SVG documents.
inline constexpr const char* applicationIconDirectory = ":/icons";
// The sizes they come in: the window manager's icon sizes and the panel
// header's emblem at 1x and 2x.
inline constexpr int applicationIconSizes[] = {16, 24, 32, 48, 64, 128};

// Draws the tray glyph (a rounded card holding three asterisks) in a 20 x 18
// area at the painter's origin. Returns false and draws nothing when the
// painter is not active.
bool drawMenuBarGlyph(QPainter& painter, const QColor& color);

// The tray glyph in `color`, at `devicePixelRatio` and tagged with it.
QImage menuBarImage(const QColor& color, qreal devicePixelRatio);

// The tray icon in the panel's text colour for a dark or light scheme
// (a tray cannot tint a template image here), at 1x and 2x. Highlighted, the
// glyph sits on a rounded backdrop, as a pressed tray button does: trays show
// no state of their own, so the shell swaps to it while the panel is open.
QIcon menuBarIcon(bool isDark, bool isHighlighted = false);

// The application icon for a dark or light scheme: "AppIconDark" when dark,
// else "AppIcon", the other one when the preferred one is missing; a null
// icon when neither exists or the one chosen cannot be read.
QIcon applicationIcon(bool isDark,
                      const QString& directory = QString::fromLatin1(applicationIconDirectory));

} // namespace TovrinBrandIcon

// The asterisk of both brand drawings: three strokes of radius `radius`
// through `centre`, at 0, 60 and 120 degrees.
void addBrandAsterisk(QPainterPath& path, QPointF centre, qreal radius);

} // namespace tovrin
