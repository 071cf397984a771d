/*
 * Fills the widget with one flat colour worked out from its palette at each paint.
 */
#include "DesignSystem/SidebarVibrancyView.hpp"

#include "DesignSystem/DesignPalette.hpp"

#include <QPainter>

namespace tovrin {

SidebarVibrancyView::SidebarVibrancyView(QWidget* parent) : QWidget(parent) {}

QColor SidebarVibrancyView::fillColor(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    // Dark windows get a lighter tint, others a darker one: a brightness of 50 becomes 59, and 200
    // becomes about 188.
    return DesignPalette::isDarkPalette(palette) ? window.lighter(118) : window.darker(106);
}

void SidebarVibrancyView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), fillColor(palette()));
}

} // namespace tovrin
