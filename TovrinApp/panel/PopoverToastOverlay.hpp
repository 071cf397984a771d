#pragma once

#include <QImage>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>
#include <string>

namespace tovrin {

// The toast over the bottom of the card: a capsule with a check mark and the
// message (two lines at most), 46 above the card's bottom edge. It takes no
// pointer events, so the controls beneath stay usable; it fades and rises in
// and out over 0.16 s.
class PopoverToastOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal bottomSpacing = 46;

    explicit PopoverToastOverlay(QWidget* parent = nullptr);

    void setToastMessage(const std::optional<std::string>& message);
    // The message drawn now; empty while hidden or fading out.
    QString message() const { return shown_ ? message_ : QString(); }
    // Jumps to the end of a running transition.
    void finishTransitions();
    // The capsule's rectangle at rest, in widget coordinates.
    QRectF capsuleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString message_;
    bool shown_ = false;
    qreal progress_ = 0; // 0 hidden ... 1 shown
    QVariantAnimation transition_;
    QImage shadow_; // blurred once per capsule size
    QSize shadowSize_;
};

} // namespace tovrin
