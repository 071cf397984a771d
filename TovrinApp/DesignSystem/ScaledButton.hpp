#pragma once

#include <QAbstractButton>
#include <QEasingCurve>
#include <QPointF>

class QVariantAnimation;

namespace tovrin {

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
    struct Transition {
        QEasingCurve curve;
        int durationMs = 0;
    };

    struct Response {
        qreal pressedScale = 1;
        qreal hoveredScale = 1;
        qreal pressedOpacity = 1;
        Transition hover;
        Transition press;
        // How the face's hover colours follow the hover flag (0 = at once).
        Transition hoverFade;
    };

    bool isHovered() const { return m_hovered; }
    // Sets the hover flag as pointer enter and leave do.
    void setHovered(bool hovered);

    qreal currentScale() const { return m_current.x(); }
    qreal currentOpacity() const { return m_current.y(); }
    qreal targetScale() const;
    qreal targetOpacity() const;
    // 0 when not hovered, 1 when hovered, in between while fading.
    qreal hoverProgress() const { return m_hoverProgress; }

    // Jumps to the resting look of the current state, ending any transition.
    virtual void finishTransitions();

    // The rectangle the unscaled face occupies.
    QRectF faceRect() const;
    int overflowMargin() const { return m_overflowMargin; }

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
    void animateTo(const Transition& transition);
    void syncPressed();

    Response m_response;
    int m_overflowMargin;
    bool m_hovered = false;
    bool m_shownDown = false;
    QPointF m_current{1, 1};
    qreal m_hoverProgress = 0;
    QVariantAnimation* m_animation;
    QVariantAnimation* m_hoverFade;
};

// Spring curves as easing curves over a duration long enough for the spring
// to settle: `response` is the period of the undamped spring in seconds.
ScaledButton::Transition springTransition(qreal response, qreal dampingFraction);
ScaledButton::Transition easeOutTransition(int durationMs);

} // namespace tovrin
