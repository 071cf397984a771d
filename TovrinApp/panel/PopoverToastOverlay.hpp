#pragma once

#include "DesignSystem/ToastContent.hpp"
#include "state/ToastKind.hpp"

#include <QImage>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>
#include <string>

namespace tovrin {

// The toast over the bottom of the card: a capsule with the symbol of the
// toast's kind and the message (two lines at most), 46 above the card's
// bottom edge and never outside the card. It takes no pointer events, so the
// controls beneath stay usable; it fades and rises in and out over 0.16 s.
class PopoverToastOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal bottomSpacing = 46;
    // The capsule keeps this far from the card's side and top edges.
    static constexpr qreal edgeMargin = 16;

    explicit PopoverToastOverlay(QWidget* parent = nullptr);

    void setToast(const std::optional<std::string>& message, ToastKind kind);
    // The message drawn now; empty while hidden or fading out.
    QString message() const { return shown_ ? message_ : QString(); }
    ToastKind kind() const { return kind_; }
    // Jumps to the end of a running transition.
    void finishTransitions();
    // The capsule's rectangle at rest, in widget coordinates.
    QRectF capsuleRect() const;
    // The capsule's content as it is laid out for the widget's width.
    ToastContent content() const;
    // Where the content sits inside the capsule at rest.
    QPointF contentOrigin() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString message_;
    ToastKind kind_ = ToastKind::success;
    bool shown_ = false;
    qreal progress_ = 0; // 0 hidden ... 1 shown
    QVariantAnimation transition_;
    QImage shadow_; // blurred once per capsule size
    QSize shadowSize_;
};

} // namespace tovrin
