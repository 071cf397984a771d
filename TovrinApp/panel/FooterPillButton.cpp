/*
 * Implements a capsule button with an optional symbol before its title, sized to fit them.
 * faceSize and paintFace use the same padding, symbol size and gap, so they have to change
 * together. The colours come from foreground and hoverFill, and the capsule itself is filled only
 * while hovered.
 */
#include "panel/FooterPillButton.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QFontMetricsF>
#include <QPainter>

namespace tovrin {

namespace {

constexpr qreal symbolSize = 9.5;
constexpr qreal symbolSpacing = 4;

QFont titleFont() {
    return DesignFont::system(11, QFont::Medium);
}

} // namespace

FooterPillButton::FooterPillButton(const char* symbol, QWidget* parent)
    : TactilePillButton(parent), symbol_(QString::fromLatin1(symbol)) {
    setFocusPolicy(Qt::NoFocus);
}

void FooterPillButton::setTitle(const QString& title) {
    // An equal title costs nothing. A new one changes the face's width, so the button resizes
    // itself first and then has the layout measure it again.
    if (title != title_) {
        title_ = title;
        adjustSize();
        updateGeometry();
        update();
    }
}

void FooterPillButton::setHelpText(const QString& helpText) {
    setToolTip(helpText);
    setAccessibleName(helpText);
}

QSizeF FooterPillButton::faceSize() const {
    qreal width = QFontMetricsF(titleFont()).horizontalAdvance(title_) + 2 * horizontalPadding;
    // Without a symbol the gap goes too. With a glyph 10 wide and a title 40 wide, the width is 40
    // + 10 + 4 = 54 plus both paddings.
    if (!symbol_.isEmpty()) {
        width += SymbolTable::glyphExtent(symbolSize) + symbolSpacing;
    }
    return {width, height};
}

bool FooterPillButton::hitButton(const QPoint& pos) const {
    // Clicks in the corners outside the rounded ends are ignored, even at rest when no capsule is
    // drawn.
    return SurfaceShape::capsule().path(faceRect()).contains(pos);
}

void FooterPillButton::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    if (isHovered()) {
        SurfaceShape::capsule().fill(painter, face, hoverFill(palette));
    }
    const QColor color = foreground(palette);
    qreal left = face.left() + horizontalPadding;
    if (!symbol_.isEmpty()) {
        const qreal glyph = SymbolTable::glyphExtent(symbolSize);
        SymbolTable::paint(painter, QRectF(left, face.center().y() - glyph / 2, glyph, glyph),
                           symbol_, symbolSize, color);
        left += glyph + symbolSpacing;
    }
    painter.setFont(titleFont());
    painter.setPen(color);
    // The title's box runs to the face's right edge, padding included, so rounding in the measured
    // width does not clip the text.
    painter.drawText(QRectF(left, face.top(), face.right() - left, face.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, title_);
}

} // namespace tovrin
