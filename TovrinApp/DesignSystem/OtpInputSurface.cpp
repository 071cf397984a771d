/*
 * Lays one content widget out in a padded row and paints a rounded, tinted field with a thin inner
 * outline behind it; the palette is read at each paint, so a repaint picks up a change of scheme.
 */
#include "DesignSystem/OtpInputSurface.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QHBoxLayout>
#include <QPainter>

namespace tovrin {

OtpInputSurface::OtpInputSurface(QWidget* content, QWidget* parent, qreal cornerRadius, int height)
    : QWidget(parent), content_(content), cornerRadius_(cornerRadius) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(horizontalPadding, 0, horizontalPadding, 0);
    layout->setSpacing(0);
    // Adding it to the installed layout makes the content a child of this surface, which deletes
    // it with itself; `content_` is just a plain pointer to it.
    layout->addWidget(content, 1, Qt::AlignVCenter);
    setMinimumHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void OtpInputSurface::paintEvent(QPaintEvent*) {
    const DesignPalette palette = DesignPalette::of(*this);
    QPainter painter(this);
    const SurfaceShape shape = SurfaceShape::roundedRect(cornerRadius_);
    const QRectF bounds(rect());
    shape.fill(painter, bounds,
               palette.isDark ? DesignPalette::white(0.08) : DesignPalette::black(0.045));
    shape.strokeInside(painter, bounds,
                       palette.isDark ? DesignPalette::white(0.14) : DesignPalette::black(0.09),
                       0.6);
}

} // namespace tovrin
