/*
 * Lays a message out once, in the constructor, and keeps the resulting lines with the width of the
 * widest. Measuring and painting then work from those, so the size reported matches what is drawn.
 * Symbol and text are each centred in the common height, and paint() shifts both by the caller's
 * top left.
 */
#include "DesignSystem/ToastContent.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace tovrin {

ToastContent::ToastContent(const QString& message, ToastKind kind, const Style& style,
                           qreal maxWidth)
    : kind_(kind), style_(style) {
    // At least 1, so that a very small maxWidth still gives a positive line width. With the
    // default style the glyph takes qRound(11.5 * 1.3) = 15, and a maxWidth of 300 leaves 300 - 15
    // - 6 = 279.
    const qreal available =
        std::max<qreal>(1, maxWidth - SymbolTable::glyphExtent(style.symbolSize) - style.spacing);
    QTextLayout layout(message, style.font);
    QTextOption option;
    // A path or a URL in an error has no spaces; it still breaks.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(available);
        // True on the second pass, when one line is already stored.
        if (lines_.size() + 1 == maximumLines) {
            // The last line takes the rest of the message, elided to fit.
            const QString rest = message.mid(line.textStart()).simplified();
            const QString elided =
                QFontMetricsF(style.font).elidedText(rest, Qt::ElideRight, available);
            lines_.push_back(elided);
            textWidth_ = std::max(textWidth_, QFontMetricsF(style.font).horizontalAdvance(elided));
            break;
        }
        lines_.push_back(message.mid(line.textStart(), line.textLength()).trimmed());
        textWidth_ = std::max(textWidth_, line.naturalTextWidth());
    }
    layout.endLayout();
    // Rounding up may overshoot the limit, hence the cap: 120.3 becomes 121, but 278.6 with 278.8
    // available becomes 278.8.
    textWidth_ = std::min(std::ceil(textWidth_), available);
}

qreal ToastContent::textHeight() const {
    if (lines_.isEmpty()) {
        return 0;
    }
    const QFontMetricsF metrics(style_.font);
    // Line spacing counts only between lines, matching the baseline steps in paint(); the last
    // line adds its plain height.
    return metrics.lineSpacing() * qreal(lines_.size() - 1) + metrics.height();
}

QSizeF ToastContent::size() const {
    const qreal glyph = SymbolTable::glyphExtent(style_.symbolSize);
    return QSizeF(glyph + style_.spacing + textWidth_, std::max(textHeight(), glyph));
}

QRectF ToastContent::textRect() const {
    const qreal glyph = SymbolTable::glyphExtent(style_.symbolSize);
    // The vertical offset is zero unless the glyph is the taller: text 13 high beside a glyph of
    // 15 starts at 1.
    return QRectF(glyph + style_.spacing, (size().height() - textHeight()) / 2, textWidth_,
                  textHeight());
}

void ToastContent::paint(QPainter& painter, const QPointF& topLeft,
                         const DesignPalette& palette) const {
    const qreal glyph = SymbolTable::glyphExtent(style_.symbolSize);
    SymbolTable::paint(
        painter, QRectF(topLeft.x(), topLeft.y() + (size().height() - glyph) / 2, glyph, glyph),
        symbolName(kind_), style_.symbolSize, symbolColor(kind_, palette));
    painter.setFont(style_.font);
    painter.setPen(palette.primary);
    const QFontMetricsF metrics(style_.font);
    const QRectF text = textRect().translated(topLeft);
    // Drawing at a point places the baseline there, so the first line starts one ascent below the
    // text's top.
    qreal baseline = text.top() + metrics.ascent();
    for (const QString& line : lines_) {
        painter.drawText(QPointF(text.left(), baseline), line);
        baseline += metrics.lineSpacing();
    }
}

QString ToastContent::symbolName(ToastKind kind) {
    switch (kind) {
    case ToastKind::success:
        return QStringLiteral("checkmark.circle.fill");
    case ToastKind::failure:
        return QStringLiteral("exclamationmark.circle.fill");
    case ToastKind::info:
        return QStringLiteral("info.circle.fill");
    }
    // Reached for a value that no case names, so that a symbol is still drawn.
    return QStringLiteral("info.circle.fill");
}

QColor ToastContent::symbolColor(ToastKind kind, const DesignPalette& palette) {
    return kind == ToastKind::failure ? palette.red : palette.accent;
}

} // namespace tovrin
