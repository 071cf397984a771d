#pragma once

#include "DesignSystem/ScaledButton.hpp"

namespace tovrin {

// The editors' secondary buttons and the empty states' buttons: a label (and
// an optional leading symbol) on the subtle surface, in the accent colour when
// emphasized, else in the primary colour.
class OtpSecondaryPillButton : public ScaledButton {
    Q_OBJECT

public:
    struct Style {
        qreal cornerRadius = 9;
        qreal height = 30;
        qreal horizontalPadding = 12;
        bool fullWidth = false;
        bool isEmphasized = false;
    };

    static constexpr qreal scaleWhenPressed = 0.97;
    static constexpr qreal opacityWhenPressed = 0.86;

    explicit OtpSecondaryPillButton(const QString& text, QWidget* parent = nullptr);
    OtpSecondaryPillButton(const QString& text, const Style& style, QWidget* parent = nullptr);

    const Style& style() const { return style_; }
    void setEmphasized(bool emphasized);
    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbolName);

protected:
    void paintFace(QPainter& painter, const QRectF& face) override;
    QSizeF faceSize() const override;

private:
    Style style_;
    QString symbol_;
};

} // namespace tovrin
