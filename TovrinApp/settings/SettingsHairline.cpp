#include "settings/SettingsHairline.hpp"

#include "DesignSystem/DesignPalette.hpp"

#include <QPainter>

namespace tovrin {

SettingsHairline::SettingsHairline(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SettingsHairline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const DesignPalette palette = DesignPalette::of(*this);
    // Half a point high where the screen has the pixels for it, else one
    // pixel: a line half a pixel high would be smeared to a faint blur.
    const qreal height = devicePixelRatioF() >= 2 ? 0.5 : 1.0 / devicePixelRatioF();
    painter.fillRect(QRectF(0, 0, width(), height),
                     DesignPalette::withOpacity(palette.primary, palette.byScheme(0.12, 0.07)));
}

} // namespace tovrin
