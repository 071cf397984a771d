#pragma once

#include "DesignSystem/PanelSpringControlButton.hpp"

class QVariantAnimation;

namespace tovrin {

// The small action button at the trailing edge of a panel row: a 24-pixel
// symbol button on the subtle surface (radius 7). Green while highlighted,
// accent while hovered, secondary otherwise; fully opaque when its row is
// hovered, it is hovered or highlighted, else at 0.55 (the row-hover change
// eases out over 0.12 s).
class RowMiniIconButton : public PanelSpringControlButton {
    Q_OBJECT

public:
    static constexpr qreal frameSize = 24;
    static constexpr qreal idleOpacity = 0.55;

    RowMiniIconButton(const QString& symbol, const QString& helpText, QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    QString helpText() const { return toolTip(); }
    void setHelpText(const QString& helpText);

    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isRowHovered() const { return rowHovered_; }
    void setRowHovered(bool rowHovered);

    // The opacity the button rests at in its current state.
    qreal restingOpacity() const;
    // The symbol's colour in the current state and scheme.
    QColor symbolColor() const;

    void finishTransitions() override;

protected:
    void paintFace(QPainter& painter, const QRectF& face) override;
    QSizeF faceSize() const override;
    bool hitButton(const QPoint& pos) const override;
    void hoverStateChanged() override;

private:
    QString symbol_;
    bool highlighted_ = false;
    bool rowHovered_ = false;
    qreal rowOpacity_ = idleOpacity;
    QVariantAnimation* rowFade_;
};

} // namespace tovrin
