#include "panel/EditorErrorRow.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace tovrin {

namespace {
constexpr qreal symbolSize = 11;
constexpr qreal spacing = 5;

QFont errorFont() {
    return DesignFont::system(11, QFont::Medium);
}
} // namespace

EditorErrorRow::EditorErrorRow(QWidget* parent) : QWidget(parent) {
    setObjectName("errorRow");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setVisible(false);
}

void EditorErrorRow::setText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    setVisible(!text.isEmpty());
    updateGeometry();
    update();
}

QSize EditorErrorRow::sizeHint() const {
    const QFontMetricsF metrics(errorFont());
    const qreal glyph = SymbolTable::glyphExtent(symbolSize);
    return QSize(int(std::ceil(glyph + spacing + metrics.horizontalAdvance(text_))),
                 int(std::ceil(std::max(glyph, metrics.height()))));
}

void EditorErrorRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor red = DesignPalette::of(*this).red;
    const qreal glyph = SymbolTable::glyphExtent(symbolSize);
    SymbolTable::paint(painter, QRectF(0, (height() - glyph) / 2, glyph, glyph),
                       u"exclamationmark.circle.fill", symbolSize, red);
    painter.setFont(errorFont());
    painter.setPen(red);
    painter.drawText(QRectF(glyph + spacing, 0, width() - glyph - spacing, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text_);
}

} // namespace tovrin
