/*
 * Picks fill, stroke and stroke width for a surface from its state and the colour scheme, then
 * draws them on a given shape. Hover strengthens the fill in every state, but the stroke only when
 * the surface is neither emphasized nor selected.
 */
#include "DesignSystem/GlassSubtleSurface.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"

namespace tovrin {

namespace GlassSubtleSurface {

Colors colors(const DesignPalette& palette, State state) {
    using P = DesignPalette;
    const bool dark = palette.isDark;
    const bool hovered = state.isHovered;
    Colors colors;
    // Selection alone gets the thicker stroke; emphasis on top of it brings back 0.5.
    colors.strokeWidth = state.isSelected && !state.isEmphasized ? 1.0 : 0.5;
    if (state.isEmphasized) {
        colors.fill = P::withOpacity(palette.accent,
                                     dark ? (hovered ? 0.34 : 0.25) : (hovered ? 0.22 : 0.15));
        colors.stroke = P::withOpacity(palette.accent, dark ? 0.52 : 0.36);
    } else if (state.isSelected) {
        // In the dark scheme a selected surface is filled with white, so only its stroke carries
        // the accent.
        colors.fill = dark ? P::white(hovered ? 0.20 : 0.16)
                           : P::withOpacity(palette.accent, hovered ? 0.13 : 0.095);
        colors.stroke = P::withOpacity(palette.accent, dark ? 0.62 : 0.44);
    } else if (dark) {
        colors.fill = P::white(hovered ? 0.18 : 0.10);
        colors.stroke = P::white(hovered ? 0.20 : 0.10);
    } else {
        colors.fill = P::black(hovered ? 0.10 : 0.055);
        colors.stroke = P::black(hovered ? 0.10 : 0.055);
    }
    return colors;
}

void paint(QPainter& painter, const SurfaceShape& shape, const QRectF& rect,
           const DesignPalette& palette, State state) {
    const Colors surface = colors(palette, state);
    shape.fill(painter, rect, surface.fill);
    shape.strokeInside(painter, rect, surface.stroke, surface.strokeWidth);
}

} // namespace GlassSubtleSurface

} // namespace tovrin
