#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace tovrin {

// The colour words of the panel and the settings window for one colour
// scheme. Qt 6.4 has neither a colour-scheme nor an accent API, so the scheme
// is dark when the window colour's lightness is below half, and the accent is
// the palette's highlight. Widgets take a fresh palette at every paint, so a
// palette change (which repaints them) re-evaluates the scheme.
struct DesignPalette {
    bool isDark = false;
    QColor accent;
    QColor primary;
    QColor secondary;
    QColor tertiary;
    QColor green;
    QColor red;
    QColor orange;

    static bool isDarkPalette(const QPalette& palette);
    static DesignPalette of(const QPalette& palette);
    static DesignPalette of(const QWidget& widget);
    // The colours of a scheme where no palette is at hand (the tray icon).
    static DesignPalette ofScheme(bool isDark, const QColor& accent = QColor(0, 122, 255));

    // "X at 0.11 / 0.075": the first opacity in the dark scheme, the second in
    // the light one.
    qreal byScheme(qreal dark, qreal light) const { return isDark ? dark : light; }

    static QColor white(qreal opacity);
    static QColor black(qreal opacity);
    // `color` with its alpha multiplied by `opacity`.
    static QColor withOpacity(QColor color, qreal opacity);
    // The colour `share` of the way from `from` to `to` (0...1).
    static QColor mix(const QColor& from, const QColor& to, qreal share);
    // The same through premultiplied colours, so that a fade to or from a
    // clear colour changes only the opacity (share is held to 0...1).
    static QColor blend(const QColor& from, const QColor& to, qreal share);
    // An sRGB colour given as components between 0 and 1, opacity 1.
    static QColor rgb(qreal red, qreal green, qreal blue);
};

} // namespace tovrin
