#pragma once

#include "DesignSystem/Motion.hpp"

#include <QAbstractButton>
#include <QPointF>

namespace tovrin {

class MotionAnimation;

// A button whose face shrinks and fades while pressed and may grow while
// hovered, animated towards the new state whenever hover or press changes
// (and only then). Its own hover flag follows pointer enter and leave and is
// reported by `hoverChanged`. Subclasses draw the face in `paintFace`.
//
// The widget is `overflowMargin()` larger than its face on every side, so a
// face that grows on hover is not clipped by the widget's bounds.
class ScaledButton : public QAbstractButton {
    Q_OBJECT

public:
    struct Response {
        qreal pressedScale = 1;
        qreal hoveredScale = 1;
        qreal pressedOpacity = 1;
        Motion hover;
        Motion press;
        // How the face's hover colours follow the hover flag.
        Motion hoverFade;
    };

    bool isHovered() const { return hovered_; }
    // Sets the hover flag as pointer enter and leave do.
    void setHovered(bool hovered);

    qreal currentScale() const { return current_.x(); }
    qreal currentOpacity() const { return current_.y(); }
    qreal targetScale() const;
    qreal targetOpacity() const;
    // 0 when not hovered, 1 when hovered, in between while fading.
    qreal hoverProgress() const { return hoverProgress_; }

    // Jumps to the resting look of the current state, ending any transition.
    virtual void finishTransitions();

    // The rectangle the unscaled face occupies.
    QRectF faceRect() const;
    int overflowMargin() const { return overflowMargin_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void hoverChanged(bool hovering);

protected:
    ScaledButton(const Response& response, int overflowMargin, QWidget* parent);

    virtual void paintFace(QPainter& painter, const QRectF& face) = 0;
    // The face's size; size hints add the overflow margin to it.
    virtual QSizeF faceSize() const = 0;
    // Called after the hover flag changed, before `hoverChanged` is emitted.
    virtual void hoverStateChanged() {}

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointF target() const;
    void animateTo(const Motion& motion);
    void syncPressed();

    Response response_;
    int overflowMargin_;
    bool hovered_ = false;
    bool shownDown_ = false;
    QPointF current_{1, 1};
    qreal hoverProgress_ = 0;
    MotionAnimation* animation_;
    MotionAnimation* hoverFade_;
};

} // namespace tovrin
