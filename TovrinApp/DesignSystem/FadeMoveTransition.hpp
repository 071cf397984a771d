#pragma once

#include "DesignSystem/Motion.hpp"

#include <QObject>
#include <QPointF>

class QWidget;

namespace tovrin {

class MotionAnimation;
class MotionEffect;

// A widget that comes in and goes out faded and moved: out, it is clear and
// drawn `offset` away from its place; in, opaque and in place. Its geometry
// and its layout never change; a widget that has gone out is hidden.
class FadeMoveTransition : public QObject {
    Q_OBJECT

public:
    FadeMoveTransition(QWidget* widget, QPointF offset);

    void setOffset(QPointF offset);
    // Shows the widget and moves it in.
    void enter(const Motion& motion);
    // Moves it out and hides it at the end.
    void leave(const Motion& motion);
    // 0 out ... 1 in (a spring may pass 1 on the way).
    qreal progress() const { return progress_; }
    bool isLeaving() const { return leaving_; }
    // A running transition jumps to its end.
    void finish();

signals:
    // The widget has gone out and is hidden.
    void gone();

private:
    void apply(qreal progress);

    QWidget* widget_;
    QPointF offset_;
    qreal progress_ = 1;
    bool leaving_ = false;
    MotionAnimation* animation_;
    MotionEffect* effect_;
};

} // namespace tovrin
