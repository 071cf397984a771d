/*
 * Derives a set of colours from a Qt palette and offers the arithmetic for fading and mixing them.
 * The widget overload of of() hands over to the palette one, which decides between dark and light,
 * takes the highlight as accent and lets ofScheme fill in the rest. The static helpers keep no
 * state.
 */
#include "DesignSystem/DesignPalette.hpp"

#include <QWidget>
#include <algorithm>

namespace tovrin {

bool DesignPalette::isDarkPalette(const QPalette& palette) {
    // A lightness of exactly 0.5 counts as light.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

DesignPalette DesignPalette::of(const QPalette& palette) {
    return ofScheme(isDarkPalette(palette), palette.color(QPalette::Highlight));
}

DesignPalette DesignPalette::ofScheme(bool isDark, const QColor& accent) {
    DesignPalette colors;
    colors.isDark = isDark;
    colors.accent = accent;
    // An opaque accent makes withOpacity(accent, 0.25) come out at exactly that strength, whatever
    // alpha the highlight had.
    colors.accent.setAlphaF(1);
    // Label colours are white or black at the strengths desktop themes use
    // for primary, secondary and tertiary text on a card.
    if (colors.isDark) {
        colors.primary = white(0.88);
        colors.secondary = white(0.55);
        colors.tertiary = white(0.25);
        colors.green = QColor(48, 209, 88);
        colors.red = QColor(255, 69, 58);
        colors.orange = QColor(255, 159, 10);
    } else {
        colors.primary = black(0.85);
        colors.secondary = black(0.5);
        colors.tertiary = black(0.26);
        colors.green = QColor(40, 180, 70);
        colors.red = QColor(255, 59, 48);
        colors.orange = QColor(255, 149, 0);
    }
    return colors;
}

DesignPalette DesignPalette::of(const QWidget& widget) {
    return of(widget.palette());
}

QColor DesignPalette::white(qreal opacity) {
    QColor color(Qt::white);
    color.setAlphaF(float(opacity));
    return color;
}

QColor DesignPalette::black(qreal opacity) {
    QColor color(Qt::black);
    color.setAlphaF(float(opacity));
    return color;
}

QColor DesignPalette::withOpacity(QColor color, qreal opacity) {
    // Opacities multiply: a colour already at 0.5 taken at 0.12 ends at 0.06.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor DesignPalette::mix(const QColor& from, const QColor& to, qreal share) {
    // Channels are mixed without regard to alpha, and share is not clamped here, so the caller
    // keeps it within 0 to 1.
    const auto channel = [share](float a, float b) { return a + (b - a) * float(share); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

QColor DesignPalette::blend(const QColor& from, const QColor& to, qreal share) {
    share = std::clamp<qreal>(share, 0, 1);
    const qreal alpha = from.alphaF() + (to.alphaF() - from.alphaF()) * share;
    if (alpha <= 0) {
        // Both colours are clear at this point, and the division by alpha below would be by zero.
        return QColor(Qt::transparent);
    }
    const auto channel = [&](qreal a, qreal b) {
        // Halfway from clear black to opaque white this gives 0.5, and dividing by the alpha of
        // 0.5 gives back pure white at half opacity; mix would give a half-clear grey. The clamp
        // catches rounding just past 1.
        const qreal premultiplied =
            a * from.alphaF() + (b * to.alphaF() - a * from.alphaF()) * share;
        return float(std::clamp<qreal>(premultiplied / alpha, 0, 1));
    };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), float(alpha));
}

QColor DesignPalette::rgb(qreal red, qreal green, qreal blue) {
    return QColor::fromRgbF(float(red), float(green), float(blue));
}

} // namespace tovrin
