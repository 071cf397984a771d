#include "settings/SettingsToastOverlay.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/MotionAnimation.hpp"
#include "DesignSystem/ShadowImage.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"
#include "state/AppStore.hpp"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace tovrin {

namespace {

constexpr qreal kSymbolSize = 11.5;
constexpr qreal kSpacing = 6;
// Room for the shadow (radius 10, 4 down) and the 16 below the capsule.
constexpr qreal kShadowMargin = 12;
constexpr qreal kBottomPadding = 16;
constexpr qreal kMaxTextWidth = 420;

QFont messageFont() {
    return DesignFont::system(11.5, QFont::Medium);
}

} // namespace

SettingsToastOverlay::SettingsToastOverlay(AppStore& store, QWidget* parent)
    : QWidget(parent), transition_(new MotionAnimation(this)) {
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
                setMessage(message ? QString::fromStdString(*message) : QString());
            });
    hide();
    const auto& current = store.toastMessage();
    setMessage(current ? QString::fromStdString(*current) : QString());
}

void SettingsToastOverlay::setMessage(const QString& message) {
    const bool show = !message.isEmpty();
    if (show) {
        message_ = message;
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

qreal SettingsToastOverlay::drawnOffset() const {
    return (1 - progress_) * height();
}

void SettingsToastOverlay::finishTransitions() {
    transition_->finish();
}

QSize SettingsToastOverlay::sizeHint() const {
    const QFontMetricsF metrics(messageFont());
    const QRectF text =
        metrics.boundingRect(QRectF(0, 0, kMaxTextWidth, 1000), Qt::TextWordWrap, message_);
    const qreal lines = std::min<qreal>(text.height(), 2 * metrics.lineSpacing());
    const qreal width = SymbolTable::glyphExtent(kSymbolSize) + kSpacing + text.width() + 28;
    const qreal height = std::max<qreal>(lines, metrics.height()) + 16;
    return QSize(int(std::ceil(width + 2 * kShadowMargin)),
                 int(std::ceil(height + kShadowMargin + kBottomPadding)));
}

QRectF SettingsToastOverlay::capsuleRect() const {
    return QRectF(kShadowMargin, kShadowMargin, width() - 2 * kShadowMargin,
                  height() - kShadowMargin - kBottomPadding);
}

void SettingsToastOverlay::place() {
    QWidget* area = parentWidget();
    if (!area) {
        return;
    }
    const QSize size = sizeHint().boundedTo(area->size());
    setGeometry((area->width() - size.width()) / 2, area->height() - size.height(), size.width(),
                size.height());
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
    const qreal extent = SymbolTable::glyphExtent(kSymbolSize);
    const QRectF inner = capsule.adjusted(14, 8, -14, -8);
    SymbolTable::paint(painter,
                       QRectF(inner.left(), inner.center().y() - extent / 2, extent, extent),
                       QStringLiteral("info.circle.fill"), kSymbolSize, palette.accent);
    painter.setFont(messageFont());
    painter.setPen(palette.primary);
    painter.drawText(inner.adjusted(extent + kSpacing, 0, 0, 0),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, message_);
}

} // namespace tovrin
