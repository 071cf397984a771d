#pragma once

#include "DesignSystem/ScaledButton.hpp"

namespace tovrin {

// The editors' save buttons and the lock screen's unlock button: white text
// (and an optional leading symbol) on an accent-filled rounded rectangle.
// Without `fullWidth` it is as wide as its label plus twice the padding; with
// it, it takes all the width it is given. Its height is exactly `height`.
class OtpPrimaryPillButton : public ScaledButton {
    Q_OBJECT

public:
    struct Style {
        qreal cornerRadius = 10;
        qreal height = 32;
        qreal horizontalPadding = 14;
        bool fullWidth = false;
    };

    static constexpr qreal scaleWhenPressed = 0.97;
    static constexpr qreal opacityWhenPressed = 0.88;

    explicit OtpPrimaryPillButton(const QString& text, QWidget* parent = nullptr);
    OtpPrimaryPillButton(const QString& text, const Style& style, QWidget* parent = nullptr);

    const Style& style() const { return style_; }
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
