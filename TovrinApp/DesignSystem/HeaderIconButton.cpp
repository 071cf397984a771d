#include "DesignSystem/HeaderIconButton.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/GlassSubtleSurface.hpp"
#include "DesignSystem/SpinningActionBarIconGlyph.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QPainter>

namespace tovrin {

HeaderIconButton::HeaderIconButton(const QString& symbol, const QString& helpText, QWidget* parent)
    : PanelSpringControlButton(parent), m_glyph{symbol, 13, QFont::Medium, kFrameSize},
      m_spinner(new SpinningActionBarIconGlyph(m_glyph, this)) {
    setHelpText(helpText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_spinner, &SpinningActionBarIconGlyph::angleChanged, this,
            qOverload<>(&QWidget::update));
}

void HeaderIconButton::setSymbol(const QString& symbol) {
    if (m_glyph.symbolName == symbol) {
        return;
    }
    m_glyph.symbolName = symbol;
    m_spinner->setSymbolName(symbol);
    update();
}

void HeaderIconButton::setHelpText(const QString& helpText) {
    setToolTip(helpText);
    setAccessibleName(helpText);
}

void HeaderIconButton::setEmphasized(bool emphasized) {
    if (m_emphasized == emphasized) {
        return;
    }
    m_emphasized = emphasized;
    update();
}

void HeaderIconButton::setSpinning(bool spinning) {
    if (m_spinning == spinning) {
        return;
    }
    m_spinning = spinning;
    if (spinning && isVisible()) {
        m_spinner->start();
    } else {
        m_spinner->stop();
    }
    update();
}

qreal HeaderIconButton::spinAngle() const {
    return m_spinning ? m_spinner->angle() : 0;
}

QSizeF HeaderIconButton::faceSize() const {
    return {kFrameSize, kFrameSize};
}

bool HeaderIconButton::hitButton(const QPoint& pos) const {
    return SurfaceShape::circle().path(faceRect()).contains(pos);
}

void HeaderIconButton::showEvent(QShowEvent* event) {
    PanelSpringControlButton::showEvent(event);
    if (m_spinning) {
        m_spinner->start();
    }
}

// A hidden panel runs no animation.
void HeaderIconButton::hideEvent(QHideEvent* event) {
    PanelSpringControlButton::hideEvent(event);
    m_spinner->stop();
}

void HeaderIconButton::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    GlassSubtleSurface::paint(painter, SurfaceShape::circle(), face, palette,
                              {isHovered(), m_emphasized, false});
    const QColor color = m_emphasized ? palette.accent : palette.primary;
    if (m_spinning) {
        m_spinner->paint(painter, face.center(), color);
    } else {
        m_glyph.paint(painter, face.center(), color);
    }
}

} // namespace tovrin
