/*
 * Shows one red message with a symbol to its left, at a height that follows how the text wraps.
 * setText stores the string, hides the row when it is empty and makes the layout measure again.
 * sizeHint, heightForWidth and paintEvent all work from that string, the same font and the same
 * two constants, so a change to one of them has to be made in the others too.
 */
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
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setVisible(false);
}

void EditorErrorRow::setText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    setVisible(!text.isEmpty());
    // A new text may wrap to a different number of lines, so the layout has to ask for the height
    // again.
    updateGeometry();
    update();
}

QSize EditorErrorRow::sizeHint() const {
    const QFontMetricsF metrics(errorFont());
    const qreal glyph = SymbolTable::glyphExtent(symbolSize);
    // The preferred width is that of the text on one line, rounded up so that a fraction of a
    // pixel does not force a wrap.
    return QSize(int(std::ceil(glyph + spacing + metrics.horizontalAdvance(text_))),
                 int(std::ceil(std::max(glyph, metrics.height()))));
}

int EditorErrorRow::heightForWidth(int width) const {
    const QFontMetricsF metrics(errorFont());
    const qreal glyph = SymbolTable::glyphExtent(symbolSize);
    // Kept at 1 or more, so a width smaller than the symbol and its gap still gives a valid
    // rectangle to wrap in.
    const qreal textWidth = std::max<qreal>(1, width - glyph - spacing);
    // The huge height leaves the text free to grow downwards, so that only the width makes it
    // wrap.
    const QRectF text = metrics.boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, text_);
    return int(std::ceil(std::max(glyph, std::max(text.height(), metrics.height()))));
}

void EditorErrorRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor red = DesignPalette::of(*this).red;
    const qreal glyph = SymbolTable::glyphExtent(symbolSize);
    const QFontMetricsF metrics(errorFont());
    // The symbol stands beside the first line of a wrapped text.
    const qreal firstLine = std::max(glyph, metrics.height());
    SymbolTable::paint(painter,
                       QRectF(0, (std::min<qreal>(height(), firstLine) - glyph) / 2, glyph, glyph),
                       u"exclamationmark.circle.fill", symbolSize, red);
    painter.setFont(errorFont());
    painter.setPen(red);
    // A row no taller than one line centres its text; a taller one starts at the top, which keeps
    // the first line level with the symbol.
    const Qt::Alignment vertical =
        height() <= int(std::ceil(firstLine)) ? Qt::AlignVCenter : Qt::AlignTop;
    painter.drawText(QRectF(glyph + spacing, 0, width() - glyph - spacing, height()),
                     Qt::AlignLeft | vertical | Qt::TextWordWrap, text_);
}

} // namespace tovrin
