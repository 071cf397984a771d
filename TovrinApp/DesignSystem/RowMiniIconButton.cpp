/*
 * Paints a small icon button whose opacity follows three flags: its row's hover, its own hover and
 * the highlight. Any one of them raises restingOpacity() to full, while rowOpacity_ holds what is
 * drawn now. Only a row-hover change fades towards the resting value; a change of the other two
 * stops the fade and jumps there. paintFace applies rowOpacity_ to surface and symbol alike.
 */
#include "DesignSystem/RowMiniIconButton.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/GlassSubtleSurface.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QPainter>
#include <QVariantAnimation>

namespace tovrin {

namespace {

constexpr qreal cornerRadius = 7;
constexpr qreal symbolSize = 10.5;
constexpr int rowFadeMs = 120;

} // namespace

RowMiniIconButton::RowMiniIconButton(const QString& symbol, const QString& helpText,
                                     QWidget* parent)
    : PanelSpringControlButton(parent), symbol_(symbol), rowFade_(new QVariantAnimation(this)) {
    setHelpText(helpText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    rowFade_->setDuration(rowFadeMs);
    rowFade_->setEasingCurve(QEasingCurve::OutQuad);
    connect(rowFade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        rowOpacity_ = value.toReal();
        update();
    });
}

void RowMiniIconButton::setSymbol(const QString& symbol) {
    if (symbol_ == symbol) {
        return;
    }
    symbol_ = symbol;
    update();
}

void RowMiniIconButton::setHelpText(const QString& helpText) {
    setToolTip(helpText);
    setAccessibleName(helpText);
}

void RowMiniIconButton::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) {
        return;
    }
    highlighted_ = highlighted;
    // A running fade would keep writing its own values into rowOpacity_, so it ends before the
    // jump.
    rowFade_->stop();
    rowOpacity_ = restingOpacity();
    update();
}

void RowMiniIconButton::setRowHovered(bool rowHovered) {
    if (rowHovered_ == rowHovered) {
        return;
    }
    rowHovered_ = rowHovered;
    rowFade_->stop();
    // Fades from the opacity shown now, so a reversal does not jump: leaving the row at 0.8 runs
    // from 0.8 down to 0.55. While highlighted the goal is already met and nothing starts.
    const qreal goal = restingOpacity();
    if (goal == rowOpacity_) {
        return;
    }
    rowFade_->setStartValue(rowOpacity_);
    rowFade_->setEndValue(goal);
    rowFade_->start();
}

qreal RowMiniIconButton::restingOpacity() const {
    return rowHovered_ || isHovered() || highlighted_ ? 1.0 : idleOpacity;
}

QColor RowMiniIconButton::symbolColor() const {
    const DesignPalette palette = DesignPalette::of(*this);
    if (highlighted_) {
        return palette.green;
    }
    return isHovered() ? palette.accent : palette.secondary;
}

void RowMiniIconButton::finishTransitions() {
    PanelSpringControlButton::finishTransitions();
    rowFade_->stop();
    rowOpacity_ = restingOpacity();
}

// ScaledButton::setHovered calls this hook once the flag has changed and updates afterwards, so no
// repaint is asked for here.
void RowMiniIconButton::hoverStateChanged() {
    rowFade_->stop();
    rowOpacity_ = restingOpacity();
}

QSizeF RowMiniIconButton::faceSize() const {
    return {frameSize, frameSize};
}

bool RowMiniIconButton::hitButton(const QPoint& pos) const {
    // Presses in the cut-off corners miss, and the area stays that of the unscaled face.
    return SurfaceShape::roundedRect(cornerRadius).path(faceRect()).contains(pos);
}

void RowMiniIconButton::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    // Multiplied, so an opacity already set on the painter still counts: 0.5 there and 0.55 here
    // draw at 0.275.
    painter.setOpacity(painter.opacity() * rowOpacity_);
    GlassSubtleSurface::paint(painter, SurfaceShape::roundedRect(cornerRadius), face, palette,
                              {isHovered(), isHovered(), false});
    SymbolTable::paint(painter, face, symbol_, symbolSize, symbolColor());
}

} // namespace tovrin
