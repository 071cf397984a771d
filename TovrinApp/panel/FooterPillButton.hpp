#pragma once

#include "DesignSystem/TactilePillButton.hpp"

namespace tovrin {

struct DesignPalette;

// The footer's text pills ("Clear", "Quit"): a title, with an optional
// leading symbol, on a capsule that fills only while hovered.
class FooterPillButton : public TactilePillButton {
    Q_OBJECT
public:
    static constexpr qreal height = 22;
    static constexpr qreal horizontalPadding = 8;

    void setTitle(const QString& title);
    QString title() const { return title_; }
    void setHelpText(const QString& helpText);

protected:
    FooterPillButton(const char* symbol, QWidget* parent);

    virtual QColor foreground(const DesignPalette& palette) const = 0;
    virtual QColor hoverFill(const DesignPalette& palette) const = 0;

    void paintFace(QPainter& painter, const QRectF& face) override;
    QSizeF faceSize() const override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString symbol_;
    QString title_;
};

} // namespace tovrin
