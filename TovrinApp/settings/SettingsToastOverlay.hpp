#pragma once

#include "DesignSystem/ToastContent.hpp"
#include "state/ToastKind.hpp"

#include <QWidget>

namespace tovrin {

class AppStore;
class MotionAnimation;

// The store's toast drawn as a capsule at the bottom of the settings
// window's detail area, with the symbol of its kind and up to two lines of
// text, always wholly inside the area. It takes no pointer events: clicks
// reach the page beneath it. It fades in while rising from below the area's
// bottom edge, and leaves the same way, on a spring (response 0.24 s,
// damping 0.84).
class SettingsToastOverlay : public QWidget {
    Q_OBJECT

public:
    explicit SettingsToastOverlay(AppStore& store, QWidget* parent);

    // The message shown, or coming in; empty while hidden or leaving.
    QString message() const { return shown_ ? message_ : QString(); }
    ToastKind kind() const { return kind_; }
    // 0 hidden (below the bottom edge, clear) ... 1 in place.
    qreal progress() const { return progress_; }
    // How far below its resting place the capsule is drawn now.
    qreal drawnOffset() const;
    void finishTransitions();
    // Keeps the capsule at the bottom centre of the parent.
    void place();

    QSize sizeHint() const override;
    // The capsule and its content as laid out for the parent's width, in
    // this widget's coordinates.
    QRectF capsuleRect() const;
    ToastContent content() const;
    QPointF contentOrigin() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setToast(const QString& message, ToastKind kind);

    AppStore& store_;
    QString message_;
    ToastKind kind_ = ToastKind::success;
    bool shown_ = false;
    qreal progress_ = 0;
    MotionAnimation* transition_;
};

} // namespace tovrin
