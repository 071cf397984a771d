/*
 * Combines a still glyph and a spinning one in a round button and paints whichever applies. The
 * spinning_ flag records what the caller asked for, while the spinner itself runs only when the
 * button is also visible; show and hide events bring the two into line. The spinner's angle
 * changes trigger the repaints that make the turn visible.
 */
#include "DesignSystem/HeaderIconButton.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/GlassSubtleSurface.hpp"
#include "DesignSystem/SpinningActionBarIconGlyph.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QPainter>

namespace tovrin {

HeaderIconButton::HeaderIconButton(const QString& symbol, const QString& helpText, QWidget* parent)
    : PanelSpringControlButton(parent), glyph_{symbol, 13, QFont::Medium, frameSize},
      spinner_(new SpinningActionBarIconGlyph(glyph_, this)) {
    setHelpText(helpText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(spinner_, &SpinningActionBarIconGlyph::angleChanged, this,
            qOverload<>(&QWidget::update));
}

void HeaderIconButton::setSymbol(const QString& symbol) {
    if (glyph_.symbolName == symbol) {
        return;
    }
    glyph_.symbolName = symbol;
    // The spinner paints the symbol itself while turning, so it needs the new name as well.
    spinner_->setSymbolName(symbol);
    update();
}

void HeaderIconButton::setHelpText(const QString& helpText) {
    setToolTip(helpText);
    setAccessibleName(helpText);
}

void HeaderIconButton::setEmphasized(bool emphasized) {
    if (emphasized_ == emphasized) {
        return;
    }
    emphasized_ = emphasized;
    update();
}

void HeaderIconButton::setSpinning(bool spinning) {
    if (spinning_ == spinning) {
        return;
    }
    spinning_ = spinning;
    // When hidden, only the flag is set, and showEvent starts the turn later.
    if (spinning && isVisible()) {
        spinner_->start();
    } else {
        spinner_->stop();
    }
    update();
}

qreal HeaderIconButton::spinAngle() const {
    return spinning_ ? spinner_->angle() : 0;
}

QSizeF HeaderIconButton::faceSize() const {
    return {frameSize, frameSize};
}

bool HeaderIconButton::hitButton(const QPoint& pos) const {
    // Clicks in the corners of the square face, outside the circle, do not count.
    return SurfaceShape::circle().path(faceRect()).contains(pos);
}

void HeaderIconButton::showEvent(QShowEvent* event) {
    PanelSpringControlButton::showEvent(event);
    if (spinning_) {
        spinner_->start();
    }
}

// A hidden panel runs no animation.
void HeaderIconButton::hideEvent(QHideEvent* event) {
    PanelSpringControlButton::hideEvent(event);
    // spinning_ stays set, so the next show starts the turn again.
    spinner_->stop();
}

void HeaderIconButton::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    GlassSubtleSurface::paint(painter, SurfaceShape::circle(), face, palette,
                              {isHovered(), emphasized_, false});
    const QColor color = emphasized_ ? palette.accent : palette.primary;
    if (spinning_) {
        spinner_->paint(painter, face.center(), color);
    } else {
        glyph_.paint(painter, face.center(), color);
    }
}

} // namespace tovrin
