#pragma once

#include "DesignSystem/ShadowImage.hpp"

#include <QMargins>
#include <QWidget>

namespace tovrin {

// The panel card's background: a soft outer shadow in the transparent margin
// around the card, a near-opaque fill (Linux gives no blur of what lies
// behind a window) and a hairline inside the card's edge. Content laid out on
// the backdrop sits inside the card: the card margins are its contents margins.
//
// The shadow is blurred once per margin, corner radius, scheme and device
// pixel ratio, for a small card, and drawn in small pieces at any size of the
// card; a repaint only blits them. Without a margin there is no shadow.
class PanelBackdrop : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal defaultCornerRadius = 24;

    explicit PanelBackdrop(QWidget* parent = nullptr);

    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);

    // The transparent margin between the widget's edge and the card.
    QMargins cardMargins() const { return contentsMargins(); }
    void setCardMargins(const QMargins& margins);

    QRectF cardRect() const;

    // How many times the shadow has been blurred (once per change of margin,
    // radius, scheme or pixel ratio).
    int shadowBuildCount() const { return shadowBuildCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SlicedShadow& shadow(qreal devicePixelRatio, bool isDark);

    qreal cornerRadius_ = defaultCornerRadius;
    SlicedShadow shadow_;
    QMargins shadowMargins_;
    qreal shadowRadius_ = -1;
    bool shadowDark_ = false;
    int shadowBuildCount_ = 0;
};

} // namespace tovrin
