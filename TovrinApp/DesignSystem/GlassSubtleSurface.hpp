#pragma once

#include <QColor>

class QPainter;
class QRectF;

namespace tovrin {

class SurfaceShape;
struct DesignPalette;

// The subtle surface behind icon buttons, secondary pills, tabs, chips and
// rows, tinted by hover, emphasis and selection. Emphasis takes precedence
// over selection.
namespace GlassSubtleSurface {

struct State {
    bool isHovered = false;
    bool isEmphasized = false;
    bool isSelected = false;
};

struct Colors {
    QColor fill;
    QColor stroke;
    qreal strokeWidth = 0.5;
};

Colors colors(const DesignPalette& palette, State state);

void paint(QPainter& painter, const SurfaceShape& shape, const QRectF& rect,
           const DesignPalette& palette, State state);

} // namespace GlassSubtleSurface

} // namespace tovrin
