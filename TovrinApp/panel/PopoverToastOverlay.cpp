/*
 * Shows and hides a short message as a capsule painted over the panel. setToast() keeps the text
 * and starts a transition of progress_ between 0 and 1; paintEvent() turns that value into opacity
 * and upward movement. Size and position are computed from the message and the widget's size at
 * each call, so a resize needs no extra step, while the blurred shadow is cached.
 */
#include "panel/PopoverToastOverlay.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/ShadowImage.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QPainter>
#include <algorithm>

namespace tovrin {

namespace {

constexpr qreal horizontalPadding = 12;
constexpr qreal verticalPadding = 6.5;
constexpr qreal symbolSize = 11.5;
constexpr qreal symbolSpacing = 5.5;
constexpr qreal shadowRadius = 8;
constexpr qreal shadowOffset = 3;
constexpr qreal riseDistance = 12;

ToastContent::Style contentStyle() {
    return {DesignFont::system(11, QFont::Medium), symbolSize, symbolSpacing};
}

} // namespace

PopoverToastOverlay::PopoverToastOverlay(QWidget* parent) : QWidget(parent) {
    setObjectName("toast");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    transition_.setDuration(160);
    transition_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&transition_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toDouble();
        update();
    });
    connect(&transition_, &QVariantAnimation::finished, this, [this] {
        // The text is dropped after the fade out, not at its start, because it is still being
        // painted until then.
        if (!shown_) {
            message_.clear();
        }
        update();
    });
}

void PopoverToastOverlay::setToast(const std::optional<std::string>& message, ToastKind kind) {
    const bool show = message && !message->empty();
    if (show) {
        message_ = QString::fromStdString(*message);
        kind_ = kind;
        setAccessibleName(message_);
    }
    // A new text while a toast is up replaces the old one without a new animation. When the
    // direction turns, the run starts at the present progress_, so a toast hidden at 0.4 fades
    // from 0.4 instead of jumping to 1.
    if (show != shown_) {
        shown_ = show;
        transition_.stop();
        transition_.setStartValue(progress_);
        transition_.setEndValue(show ? 1.0 : 0.0);
        transition_.start();
    }
    update();
}

void PopoverToastOverlay::finishTransitions() {
    transition_.stop();
    progress_ = shown_ ? 1 : 0;
    // Stopping short of the end does not emit finished, so the text is cleared here as well.
    if (!shown_) {
        message_.clear();
    }
    update();
}

ToastContent PopoverToastOverlay::content() const {
    // A widget 360 wide leaves 360 - 32 - 24 = 304 for symbol and text.
    const qreal maxWidth = width() - 2 * edgeMargin - 2 * horizontalPadding;
    return ToastContent(message_, kind_, contentStyle(), maxWidth);
}

QRectF PopoverToastOverlay::capsuleRect() const {
    const QSizeF inner = content().size();
    // Content of 100 x 14 gives a capsule of 124 x 27; in a widget 400 high its top is 400 - 46 -
    // 27 = 327.
    const QSizeF size(inner.width() + 2 * horizontalPadding, inner.height() + 2 * verticalPadding);
    // Above the footer where the card is tall enough; never above its top.
    const qreal top = std::max(edgeMargin, height() - bottomSpacing - size.height());
    return QRectF((width() - size.width()) / 2, top, size.width(), size.height());
}

QPointF PopoverToastOverlay::contentOrigin() const {
    const QRectF capsule = capsuleRect();
    return QPointF(capsule.left() + horizontalPadding, capsule.top() + verticalPadding);
}

void PopoverToastOverlay::paintEvent(QPaintEvent*) {
    if (message_.isEmpty() || progress_ <= 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(progress_);
    // At progress 0.25 the toast is drawn 9 below its resting place.
    painter.translate(0, (1 - progress_) * riseDistance);
    const DesignPalette palette = DesignPalette::of(*this);
    const QRectF capsule = capsuleRect();
    const SurfaceShape shape = SurfaceShape::capsule();
    // Room around the capsule for blur and offset: 8 * 2 + 3 = 19, so a 124 x 27 capsule needs an
    // image of 162 x 65.
    const int pad = static_cast<int>(shadowRadius * 2 + shadowOffset);
    const QSize shadowSize = capsule.size().toSize() + QSize(2 * pad, 2 * pad);
    // Rendered again for a new size or another pixel ratio; the colour scheme is not among the
    // inputs.
    if (shadow_.isNull() || shadowSize_ != shadowSize ||
        shadow_.devicePixelRatio() != devicePixelRatioF()) {
        shadowSize_ = shadowSize;
        shadow_ = ShadowImage::render(shadowSize, devicePixelRatioF(),
                                      shape.path(QRectF(QPointF(pad, pad), capsule.size())),
                                      QPointF(0, shadowOffset), 0.18, shadowRadius);
    }
    painter.drawImage(capsule.topLeft() - QPointF(pad, pad), shadow_);
    const QColor fill = palette.isDark
                            ? DesignPalette::withOpacity(QColor::fromRgbF(0.2, 0.2, 0.2), 0.96)
                            : DesignPalette::white(0.96);
    shape.fill(painter, capsule, fill);
    shape.strokeInside(painter, capsule, DesignPalette::withOpacity(palette.primary, 0.12), 0.6);
    content().paint(painter, contentOrigin(), palette);
}

} // namespace tovrin
