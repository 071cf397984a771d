#pragma once

#include "DesignSystem/PanelSpringControlButton.hpp"

namespace tovrin {

// The header's round "plus" button that opens the add menu. The menu is
// placed from the button's own geometry, so no hidden anchor is needed.
class AddHeaderCircleButton : public PanelSpringControlButton {
    Q_OBJECT
public:
    static constexpr qreal frameSize = 30;

    explicit AddHeaderCircleButton(const QString& helpText, QWidget* parent = nullptr);
    void setHelpText(const QString& helpText);

protected:
    void paintFace(QPainter& painter, const QRectF& face) override;
    QSizeF faceSize() const override { return {frameSize, frameSize}; }
    bool hitButton(const QPoint& pos) const override;
};

} // namespace tovrin
