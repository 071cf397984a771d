/*
 * Declares a round button on top of the spring control base, which keeps the face at 24 by 24 and
 * supplies its own painting and its own test for where a click counts.
 */
#pragma once

#include "DesignSystem/PanelSpringControlButton.hpp"

namespace tovrin {

// The footer's round lock button.
class FooterLockButton : public PanelSpringControlButton {
    Q_OBJECT
public:
    static constexpr qreal frameSize = 24;

    explicit FooterLockButton(QWidget* parent = nullptr);
    void setHelpText(const QString& helpText);

protected:
    void paintFace(QPainter& painter, const QRectF& face) override;
    QSizeF faceSize() const override { return {frameSize, frameSize}; }
    bool hitButton(const QPoint& pos) const override;
};

} // namespace tovrin
