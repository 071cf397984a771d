#pragma once

#include "DesignSystem/TactilePillButton.hpp"

#include <QColor>

namespace tovrin {

// A small capsule in one colour: a symbol and a short caption on a faint
// fill of that colour, with a hairline edge. The footer's status pills (the
// clipboard countdown, the unsaved-changes marker) are ones of these; each
// says its colour and symbol, and sets the caption.
class TintedCapsuleButton : public TactilePillButton {
    Q_OBJECT
public:
    static constexpr qreal height = 22;

    const QString& caption() const { return caption_; }

signals:
    // The capsule's size or visibility changed; its row lays itself out again.
    void layoutChanged();

protected:
    struct Look {
        QString symbol;
        QColor tint;
        qreal fillOpacity = 0.15;
        qreal strokeOpacity = 0.3;
    };

    explicit TintedCapsuleButton(QWidget* parent = nullptr);
    virtual Look look() const = 0;
    // Whether the capsule's size changed (then it has taken its new size).
    bool setCaption(const QString& caption);

    void paintFace(QPainter& painter, const QRectF& face) override;
    QSizeF faceSize() const override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString caption_;
};

} // namespace tovrin
