#include "settings/SettingsToastOverlay.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/MotionAnimation.hpp"
#include "DesignSystem/ShadowImage.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "state/AppStore.hpp"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tovrin {

namespace {

constexpr qreal horizontalPadding = 14;
constexpr qreal verticalPadding = 8;
// Room for the shadow (radius 10, 4 down) around the capsule, and the 16
// between the capsule and the area's bottom edge.
constexpr qreal shadowMargin = 12;
constexpr qreal bottomPadding = 16;
// A wider toast would be hard to read at a glance.
constexpr qreal maxContentWidth = 440;

ToastContent::Style contentStyle() {
    return {DesignFont::system(11.5, QFont::Medium), 11.5, 6};
}

QString textOf(const std::optional<std::string>& message) {
    return message ? QString::fromStdString(*message) : QString();
}

} // namespace

SettingsToastOverlay::SettingsToastOverlay(AppStore& store, QWidget* parent)
    : QWidget(parent), store_(store), transition_(new MotionAnimation(this)) {
    setObjectName(QStringLiteral("settingsToast"));
    connect(transition_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toReal();
        if (!shown_ && progress_ <= 0 && transition_->state() != QAbstractAnimation::Running) {
            message_.clear();
            hide();
        }
        update();
    });
    connect(transition_, &QAbstractAnimation::finished, this, [this] {
        if (!shown_) {
            message_.clear();
            hide();
        }
    });
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    parent->installEventFilter(this);
    connect(&store, &AppStore::toastMessageChanged, this,
            [this](const std::optional<std::string>& message) {
                setToast(textOf(message), store_.toastKind());
            });
    connect(&store, &AppStore::toastKindChanged, this,
            [this](ToastKind kind) { setToast(textOf(store_.toastMessage()), kind); });
    hide();
    setToast(textOf(store.toastMessage()), store.toastKind());
}

void SettingsToastOverlay::setToast(const QString& message, ToastKind kind) {
    const bool show = !message.isEmpty();
    if (show) {
        message_ = message;
        kind_ = kind;
        setAccessibleName(message);
        setVisible(true);
        place();
    }
    if (show != shown_) {
        shown_ = show;
        // Hidden windows show the end state; the first toast of a window
        // that is not on screen yet needs no entrance.
        transition_->animate(progress_, show ? 1.0 : 0.0,
                             isVisibleTo(window()) && window()->isVisible()
                                 ? Motion::spring(0.24, 0.84)
                                 : Motion::instant());
    }
    update();
}

ToastContent SettingsToastOverlay::content() const {
    const QWidget* area = parentWidget();
    const qreal areaWidth = area ? area->width() : maxContentWidth;
    const qreal room = areaWidth - 2 * shadowMargin - 2 * horizontalPadding;
    return ToastContent(message_, kind_, contentStyle(), std::min(maxContentWidth, room));
}

qreal SettingsToastOverlay::drawnOffset() const {
    return (1 - progress_) * height();
}

void SettingsToastOverlay::finishTransitions() {
    transition_->finish();
}

QSize SettingsToastOverlay::sizeHint() const {
    const QSizeF inner = content().size();
    const qreal width = inner.width() + 2 * horizontalPadding + 2 * shadowMargin;
    const qreal height = inner.height() + 2 * verticalPadding + shadowMargin + bottomPadding;
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

QRectF SettingsToastOverlay::capsuleRect() const {
    const QSizeF inner = content().size();
    return QRectF(shadowMargin, shadowMargin, inner.width() + 2 * horizontalPadding,
                  inner.height() + 2 * verticalPadding);
}

QPointF SettingsToastOverlay::contentOrigin() const {
    return capsuleRect().topLeft() + QPointF(horizontalPadding, verticalPadding);
}

void SettingsToastOverlay::place() {
    QWidget* area = parentWidget();
    if (!area) {
        return;
    }
    // The content is laid out for the area's width, so only a very low area
    // can bound the size; the capsule then keeps to the area's top.
    const QSize size = sizeHint().boundedTo(area->size());
    setGeometry((area->width() - size.width()) / 2, std::max(0, area->height() - size.height()),
                size.width(), size.height());
    raise();
}

bool SettingsToastOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsToastOverlay::paintEvent(QPaintEvent*) {
    if (message_.isEmpty() || progress_ <= 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::clamp<qreal>(progress_, 0, 1));
    painter.translate(0, drawnOffset());
    const DesignPalette palette = DesignPalette::of(*this);
    const QRectF capsule = capsuleRect();
    const QPainterPath shape = SurfaceShape::capsule().path(capsule);
    painter.drawImage(QPointF(0, 0),
                      ShadowImage::render(size(), devicePixelRatioF(), shape, QPointF(0, 4),
                                          palette.byScheme(0.35, 0.12), 10));
    const QColor fill =
        palette.isDark ? QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.96f) : DesignPalette::white(0.96);
    SurfaceShape::capsule().fill(painter, capsule, fill);
    SurfaceShape::capsule().strokeInside(
        painter, capsule, DesignPalette::withOpacity(palette.primary, palette.byScheme(0.16, 0.1)),
        0.75);
    content().paint(painter, contentOrigin(), palette);
}

} // namespace tovrin
