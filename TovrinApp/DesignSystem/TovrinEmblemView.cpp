/*
 * Paints the application icon for the palette's scheme, centred in the widget, or a vector drawing
 * when there is no icon. A paint reads the scheme from the palette, asks a one-entry cache for the
 * icon and then takes one of the two paths. The drawing is a static function of painter, rectangle
 * and scheme, so it can also be used without an instance.
 */
#include "DesignSystem/TovrinEmblemView.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/TovrinBrandIcon.hpp"

#include <QLinearGradient>
#include <QPainter>

namespace tovrin {

TovrinEmblemView::TovrinEmblemView(QWidget* parent)
    : TovrinEmblemView(QString::fromLatin1(TovrinBrandIcon::applicationIconDirectory), parent) {}

TovrinEmblemView::TovrinEmblemView(const QString& iconDirectory, QWidget* parent)
    : QWidget(parent), iconDirectory_(iconDirectory) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QString::fromLatin1(TovrinBrandIcon::accessibleName));
}

QSize TovrinEmblemView::sizeHint() const {
    return {iconSize, iconSize};
}

void TovrinEmblemView::drawFallbackEmblem(QPainter& painter, const QRectF& rect, bool isDark) {
    using P = DesignPalette;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset keeps the 0.7 wide outline, which is centred on the path, inside `rect`. A 22 x 22
    // rectangle gives a card from 0.75 to 21.25, so 20.5 wide.
    const QRectF card = rect.adjusted(0.75, 0.75, -0.75, -0.75);
    const QPainterPath cardPath = continuousRoundedRect(card, 5.5);

    QLinearGradient gradient(QPointF(card.center().x(), card.top()),
                             QPointF(card.center().x(), card.bottom()));
    gradient.setColorAt(0, isDark ? P::rgb(0.165, 0.176, 0.204) : P::rgb(0.957, 0.973, 1.0));
    gradient.setColorAt(1, isDark ? P::rgb(0.055, 0.063, 0.078) : P::rgb(0.741, 0.847, 1.0));
    painter.fillPath(cardPath, gradient);
    painter.setPen(QPen(isDark ? P::white(0.22) : P::white(0.85), 0.7));
    painter.drawPath(cardPath);

    // Offsets and heights are fixed lengths that suit a 22 x 22 rectangle; to enlarge the emblem,
    // scale the painter rather than pass a bigger `rect`. There the stripe runs from y 9.95 to
    // 17.35 and the capsule from 4.75 to 10.95, so the capsule, filled later, covers the stripe's
    // top edge.
    const QRectF stripe(card.left() + 3.2, card.top() + 9.2, card.width() - 6.4, 7.4);
    painter.fillPath(continuousRoundedRect(stripe, 2.2), isDark ? P::white(0.14) : P::white(0.88));

    const QRectF capsule(card.left() + 2.5, card.top() + 4, card.width() - 5, 6.2);
    QPainterPath capsulePath;
    capsulePath.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.fillPath(capsulePath, isDark ? QColor(Qt::white) : P::rgb(0.145, 0.388, 0.922));

    QPainterPath asterisks;
    // Shares of the capsule's width: at 15.5 wide the centres lie 4.03 apart, which leaves room
    // between asterisks of radius 1.25.
    for (const qreal share : {0.24, 0.5, 0.76}) {
        addBrandAsterisk(asterisks,
                         QPointF(capsule.left() + capsule.width() * share, capsule.center().y()),
                         1.25);
    }
    QPen pen(isDark ? P::rgb(0.067, 0.075, 0.094) : QColor(Qt::white), 0.75);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(asterisks);
    painter.restore();
}

// Looked up again whenever the scheme differs from the last paint's, so a
// palette change (which repaints) shows the other icon.
const QIcon& TovrinEmblemView::iconFor(bool isDark) {
    // The initial -1 equals neither 0 nor 1, so the first paint does the lookup. A null result is
    // kept too, so a missing icon is not searched for again until the scheme changes.
    if (iconScheme_ != int(isDark)) {
        icon_ = TovrinBrandIcon::applicationIcon(isDark, iconDirectory_);
        iconScheme_ = int(isDark);
    }
    return icon_;
}

void TovrinEmblemView::paintEvent(QPaintEvent*) {
    const bool isDark = DesignPalette::isDarkPalette(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QIcon& icon = iconFor(isDark);
    const QRectF bounds(rect());
    if (!icon.isNull()) {
        QRectF frame(0, 0, iconSize, iconSize);
        // Centring can land on half pixels, and the aligned rectangle then grows outwards: in a
        // widget 25 wide the frame spans 0.5 to 24.5 and becomes 0 to 25.
        frame.moveCenter(bounds.center());
        icon.paint(&painter, frame.toAlignedRect(), Qt::AlignCenter);
        return;
    }
    QRectF frame(0, 0, fallbackSize, fallbackSize);
    frame.moveCenter(bounds.center());
    drawFallbackEmblem(painter, frame, isDark);
}

} // namespace tovrin
