#include "DesignSystem/RowMiniIconButton.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/GlassSubtleSurface.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QPainter>
#include <QVariantAnimation>

namespace tovrin {

namespace {

constexpr qreal kCornerRadius = 7;
constexpr qreal kSymbolSize = 10.5;
constexpr int kRowFadeMs = 120;

} // namespace

RowMiniIconButton::RowMiniIconButton(const QString& symbol, const QString& helpText,
                                     QWidget* parent)
    : PanelSpringControlButton(parent), m_symbol(symbol), m_rowFade(new QVariantAnimation(this)) {
    setHelpText(helpText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_rowFade->setDuration(kRowFadeMs);
    m_rowFade->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_rowFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_rowOpacity = value.toReal();
        update();
    });
}

void RowMiniIconButton::setSymbol(const QString& symbol) {
    if (m_symbol == symbol) {
        return;
    }
    m_symbol = symbol;
    update();
}

void RowMiniIconButton::setHelpText(const QString& helpText) {
    setToolTip(helpText);
    setAccessibleName(helpText);
}

void RowMiniIconButton::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted) {
        return;
    }
    m_highlighted = highlighted;
    m_rowFade->stop();
    m_rowOpacity = restingOpacity();
    update();
}

void RowMiniIconButton::setRowHovered(bool rowHovered) {
    if (m_rowHovered == rowHovered) {
        return;
    }
    m_rowHovered = rowHovered;
    m_rowFade->stop();
    const qreal goal = restingOpacity();
    if (goal == m_rowOpacity) {
        return;
    }
    m_rowFade->setStartValue(m_rowOpacity);
    m_rowFade->setEndValue(goal);
    m_rowFade->start();
}

qreal RowMiniIconButton::restingOpacity() const {
    return m_rowHovered || isHovered() || m_highlighted ? 1.0 : kIdleOpacity;
}

QColor RowMiniIconButton::symbolColor() const {
    const DesignPalette palette = DesignPalette::of(*this);
    if (m_highlighted) {
        return palette.green;
    }
    return isHovered() ? palette.accent : palette.secondary;
}

void RowMiniIconButton::finishTransitions() {
    PanelSpringControlButton::finishTransitions();
    m_rowFade->stop();
    m_rowOpacity = restingOpacity();
}

void RowMiniIconButton::hoverStateChanged() {
    m_rowFade->stop();
    m_rowOpacity = restingOpacity();
}

QSizeF RowMiniIconButton::faceSize() const {
    return {kFrameSize, kFrameSize};
}

bool RowMiniIconButton::hitButton(const QPoint& pos) const {
    return SurfaceShape::roundedRect(kCornerRadius).path(faceRect()).contains(pos);
}

void RowMiniIconButton::paintFace(QPainter& painter, const QRectF& face) {
    const DesignPalette palette = DesignPalette::of(*this);
    painter.setOpacity(painter.opacity() * m_rowOpacity);
    GlassSubtleSurface::paint(painter, SurfaceShape::roundedRect(kCornerRadius), face, palette,
                              {isHovered(), isHovered(), false});
    SymbolTable::paint(painter, face, m_symbol, kSymbolSize, symbolColor());
}

} // namespace tovrin
