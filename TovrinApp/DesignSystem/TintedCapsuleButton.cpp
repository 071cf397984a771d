/*
 * Sizes, hit-tests and paints a capsule holding a symbol and a caption. The caption is stored here
 * and feeds both the measuring and the painting, while symbol and colours are asked of the
 * subclass's look() at every paint. faceSize() and paintFace() must use the same paddings, glyph
 * extent and font, or the caption no longer fits its face.
 */
#include "DesignSystem/TintedCapsuleButton.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QFontMetricsF>
#include <QPainter>

namespace tovrin {

namespace {

constexpr qreal horizontalPadding = 8.5;
constexpr qreal symbolSize = 10;
constexpr qreal symbolSpacing = 4.5;

QFont captionFont() {
    return DesignFont::system(11, QFont::Medium);
}

} // namespace

TintedCapsuleButton::TintedCapsuleButton(QWidget* parent) : TactilePillButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

bool TintedCapsuleButton::setCaption(const QString& caption) {
    const bool resized = caption.size() != caption_.size();
    caption_ = caption;
    if (resized) {
        adjustSize();
    }
    update();
    return resized;
}

QSizeF TintedCapsuleButton::faceSize() const {
    const qreal text = QFontMetricsF(captionFont()).horizontalAdvance(caption_);
    // The glyph takes qRound(10 * 1.3) = 13, so the width is 13 + 4.5 + 17 = 34.5 plus the
    // caption's advance.
    return {SymbolTable::glyphExtent(symbolSize) + symbolSpacing + text + 2 * horizontalPadding,
            height};
}

bool TintedCapsuleButton::hitButton(const QPoint& pos) const {
    // The corners outside the round ends belong to the widget's rectangle but do not count as a
    // hit.
    return SurfaceShape::capsule().path(faceRect()).contains(pos);
}

void TintedCapsuleButton::paintFace(QPainter& painter, const QRectF& face) {
    const Look colours = look();
    const SurfaceShape capsule = SurfaceShape::capsule();
    capsule.fill(painter, face, DesignPalette::withOpacity(colours.tint, colours.fillOpacity));
    capsule.strokeInside(painter, face,
                         DesignPalette::withOpacity(colours.tint, colours.strokeOpacity), 0.5);
    const qreal glyph = SymbolTable::glyphExtent(symbolSize);
    const qreal left = face.left() + horizontalPadding;
    SymbolTable::paint(painter, QRectF(left, face.center().y() - glyph / 2, glyph, glyph),
                       colours.symbol, symbolSize, colours.tint);
    painter.setFont(captionFont());
    painter.setPen(colours.tint);
    // Left alignment fixes where the caption starts, so the rectangle may run past the face's
    // right edge.
    painter.drawText(QRectF(left + glyph + symbolSpacing, face.top(), face.width(), face.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, caption_);
}

} // namespace tovrin
