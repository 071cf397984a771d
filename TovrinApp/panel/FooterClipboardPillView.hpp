#pragma once

#include "DesignSystem/TactilePillButton.hpp"
#include "core/text/L10n.hpp"

namespace tovrin {

class ClipboardBannerState;

// The footer's orange countdown until the clipboard is cleared; a click
// clears it at once. It follows the banner state by itself and takes no room
// while no countdown runs.
class FooterClipboardPillView : public TactilePillButton {
    Q_OBJECT
public:
    static constexpr qreal height = 22;

    FooterClipboardPillView(const ClipboardBannerState& clipboard, QWidget* parent = nullptr);
    void setL10n(const L10n& L);
    // Whether a countdown is shown (one second or more left).
    bool isShowing() const;

signals:
    // The pill's size or visibility changed; the footer lays itself out again.
    void layoutChanged();

protected:
    void paintFace(QPainter& painter, const QRectF& face) override;
    QSizeF faceSize() const override;
    bool hitButton(const QPoint& pos) const override;

private:
    void refresh();

    const ClipboardBannerState& clipboard_;
    QString status_;
};

} // namespace tovrin
