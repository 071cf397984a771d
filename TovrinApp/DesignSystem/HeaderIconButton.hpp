#pragma once

#include "DesignSystem/ActionBarIconGlyph.hpp"
#include "DesignSystem/PanelSpringControlButton.hpp"

namespace tovrin {

class SpinningActionBarIconGlyph;

// The panel header's round icon button (refresh, settings): a 30-pixel glyph
// on the subtle surface over a circle, in the accent colour when emphasized.
// While spinning, the glyph turns; each switch to spinning starts the turn
// from 0. `hoverChanged` reports pointer enter and leave.
class HeaderIconButton : public PanelSpringControlButton {
    Q_OBJECT

public:
    static constexpr qreal frameSize = 30;

    HeaderIconButton(const QString& symbol, const QString& helpText, QWidget* parent = nullptr);

    QString symbol() const { return glyph_.symbolName; }
    void setSymbol(const QString& symbol);
    QString helpText() const { return toolTip(); }
    void setHelpText(const QString& helpText);

    bool isEmphasized() const { return emphasized_; }
    void setEmphasized(bool emphasized);
    bool isSpinning() const { return spinning_; }
    void setSpinning(bool spinning);
    // The turn of the glyph in degrees; 0 while not spinning.
    qreal spinAngle() const;

protected:
    void paintFace(QPainter& painter, const QRectF& face) override;
    QSizeF faceSize() const override;
    bool hitButton(const QPoint& pos) const override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ActionBarIconGlyph glyph_;
    bool emphasized_ = false;
    bool spinning_ = false;
    SpinningActionBarIconGlyph* spinner_;
};

} // namespace tovrin
