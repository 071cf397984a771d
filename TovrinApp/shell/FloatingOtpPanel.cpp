#include "shell/FloatingOtpPanel.hpp"

#include "DesignSystem/PanelBackdrop.hpp"
#include "DesignSystem/SurfaceImageCache.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "platform/GlobalClickMonitor.hpp"
#include "platform/ReducedMotion.hpp"
#include "platform/X11Workspaces.hpp"
#include "shell/PanelGeometry.hpp"

#include <QApplication>
#include <QCursor>
#include <QEasingCurve>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVariantAnimation>
#include <malloc.h>

namespace tovrin {
namespace {

constexpr int entranceMotionMs = 170;
constexpr int entranceFadeMs = 150;
constexpr int prewarmOffset = 20;

QEasingCurve entranceCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.22, 1), QPointF(0.36, 1), QPointF(1, 1));
    return curve;
}

FloatingOtpPanel::Clock steadyClock() {
    return [timer = std::make_shared<QElapsedTimer>()]() {
        if (!timer->isValid()) {
            timer->start();
        }
        return double(timer->nsecsElapsed()) / 1e9;
    };
}

std::vector<PanelScreen> currentScreens(std::size_t& primary) {
    std::vector<PanelScreen> screens;
    primary = 0;
    const QScreen* primaryScreen = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen == primaryScreen) {
            primary = screens.size();
        }
        screens.push_back({screen->geometry(), screen->availableGeometry()});
    }
    return screens;
}

bool anyMenuVisible() {
    if (QApplication::activePopupWidget() != nullptr) {
        return true;
    }
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        return window->isVisible() && qobject_cast<const QMenu*>(window) != nullptr;
    });
}

} // namespace

FloatingOtpPanel::FloatingOtpPanel(QWidget* content, QSize cardSize,
                                   std::unique_ptr<GlobalClickMonitor> clicks, Clock clock,
                                   std::unique_ptr<CompositorWatch> compositor)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::NoDropShadowWindowHint),
      content_(content), clicks_(std::move(clicks)),
      clock_(clock ? std::move(clock) : steadyClock()), compositor_(std::move(compositor)),
      cardOnly_(compositor_ && !compositor_->isCompositing()),
      reducedMotion_(new ReducedMotion(this)), entranceMotion_(new QVariantAnimation(this)),
      entranceFade_(new QPropertyAnimation(this, "windowOpacity", this)) {
    setObjectName(QStringLiteral("floatingOtpPanel"));
    setAccessibleName(QStringLiteral("Tovrin"));
    // Must be set before the window first exists.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    content_->setParent(this);
    resize(cardOnly_ ? cardSize : PanelGeometry::windowSize(cardSize));
    placeContent();
    if (compositor_) {
        compositor_->setOnChanged([this](bool compositing) { followCompositor(compositing); });
    }

    entranceMotion_->setStartValue(0.0);
    entranceMotion_->setEndValue(1.0);
    entranceMotion_->setDuration(entranceMotionMs);
    entranceMotion_->setEasingCurve(entranceCurve());
    connect(entranceMotion_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { liftBy(entranceStartLift * (1 - value.toDouble())); });
    connect(entranceMotion_, &QVariantAnimation::finished, this, &FloatingOtpPanel::stopEntrance);
    entranceFade_->setStartValue(0.0);
    entranceFade_->setEndValue(1.0);
    entranceFade_->setDuration(entranceFadeMs);
    entranceFade_->setEasingCurve(entranceCurve());
}

FloatingOtpPanel::~FloatingOtpPanel() {
    removeMonitors();
}

QRect FloatingOtpPanel::cardRectOnScreen() const {
    const QRect resting = geometry().translated(0, lift_);
    return cardOnly_ ? resting : PanelGeometry::cardRectOnScreen(resting);
}

QRect FloatingOtpPanel::cardRectInWindow() const {
    return cardOnly_ ? rect() : PanelGeometry::cardRectInWindow(size());
}

QRect FloatingOtpPanel::windowFrameFor(const QRect& cardOnScreen) const {
    return cardOnly_ ? cardOnScreen : cardOnScreen.marginsAdded(panelCardInsets);
}

// The content fills the window and draws the card inside the margin, the
// card's shadow in it. Without the margin its card is the whole window, and
// the window's shape follows the card's corners.
void FloatingOtpPanel::placeContent() {
    auto* backdrop = qobject_cast<PanelBackdrop*>(content_);
    if (backdrop != nullptr) {
        backdrop->setCardMargins(cardOnly_ ? QMargins() : panelCardInsets);
    }
    content_->setGeometry(rect());
    if (!cardOnly_) {
        clearMask();
        return;
    }
    const qreal radius =
        backdrop != nullptr ? backdrop->cornerRadius() : PanelBackdrop::defaultCornerRadius;
    setMask(QRegion(continuousRoundedRect(QRectF(rect()), radius).toFillPolygon().toPolygon()));
}

void FloatingOtpPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeContent();
}

// The card stays where it is; the window grows round it or shrinks to it.
void FloatingOtpPanel::followCompositor(bool compositing) {
    if (cardOnly_ == !compositing) {
        return;
    }
    const QRect card = cardRectOnScreen();
    cardOnly_ = !compositing;
    setGeometry(windowFrameFor(card).translated(0, -lift_));
    placeContent();
}

void FloatingOtpPanel::show(std::optional<QRect> anchor, QSize cardSize) {
    const bool wasShown = shown_;
    const bool animate = !wasShown && !reducedMotion_->preferred();
    std::size_t primary = 0;
    const auto screens = currentScreens(primary);
    const QRect frame(PanelGeometry::windowOrigin(anchor, cardSize, screens, primary),
                      PanelGeometry::windowSize(cardSize));
    // One move to where the entrance starts: each move the window system
    // reports costs the toolkit a few round trips before it paints.
    entranceMotion_->stop();
    entranceFade_->stop();
    lift_ = animate ? qRound(entranceStartLift) : 0;
    setGeometry(windowFrameFor(PanelGeometry::cardRectOnScreen(frame)).translated(0, -lift_));
    shown_ = true;
    shownAt_ = clock_();
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (animate) {
        startEntrance();
    } else {
        setWindowOpacity(1);
    }
    if (!wasShown) {
        // Wherever the user is when the panel is called, it comes there.
        winId();
        X11Workspaces::showOnAll(*windowHandle());
    }
    QWidget::show();
    raise();
    activateWindow();
    removeMonitors();
    installMonitors();
}

// The window itself moves and fades in: the compositor does the blending, and
// the content paints its first frame exactly as it rests, with nothing drawn
// through an offscreen image on the way.
void FloatingOtpPanel::startEntrance() {
    setWindowOpacity(0);
    liftBy(entranceStartLift);
    entranceMotion_->start();
    entranceFade_->start();
}

void FloatingOtpPanel::stopEntrance() {
    entranceMotion_->stop();
    entranceFade_->stop();
    liftBy(0);
    setWindowOpacity(1);
}

bool FloatingOtpPanel::isEntering() const {
    return entranceMotion_->state() == QAbstractAnimation::Running ||
           entranceFade_->state() == QAbstractAnimation::Running;
}

void FloatingOtpPanel::liftBy(double lift) {
    const int pixels = qRound(lift);
    if (pixels != lift_) {
        // The window's own place, not its frame's: the frame's asks the X
        // server for the margins each time.
        setGeometry(geometry().translated(0, lift_ - pixels));
        lift_ = pixels;
    }
}

void FloatingOtpPanel::dismiss() {
    if (!shown_) {
        return;
    }
    shown_ = false;
    removeMonitors();
    stopEntrance();
    hide();
    releaseDrawingMemory();
    if (onDismiss) {
        onDismiss();
    }
}

// A first show costs the polish of every widget, the layout and the glyphs of
// every text; rendering once offscreen pays for them without putting anything
// on the screen.
void FloatingOtpPanel::prewarm() {
    if (shown_) {
        return;
    }
    winId();
    ensurePolished();
    {
        QImage scratch(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        scratch.setDevicePixelRatio(devicePixelRatio());
        scratch.fill(Qt::transparent);
        render(&scratch, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    releaseDrawingMemory();
}

// The surfaces' images (and the pre-warm's scratch image) go while nothing is
// shown, and their pages back to the system: the heap would otherwise keep
// them resident while idle.
void FloatingOtpPanel::releaseDrawingMemory() {
    SurfaceImageCache::clear();
    malloc_trim(0);
}

void FloatingOtpPanel::installMonitors() {
    monitoring_ = true;
    qApp->installEventFilter(this);
    if (clicks_) {
        clicks_->start([this] { handle(PanelTrigger::outsideClick, QCursor::pos()); });
    }
    applicationStateWatch_ = connect(
        qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationInactive) {
                handle(PanelTrigger::otherApplicationActivated, QCursor::pos());
            }
        });
}

void FloatingOtpPanel::removeMonitors() {
    if (!monitoring_) {
        return;
    }
    monitoring_ = false;
    qApp->removeEventFilter(this);
    if (clicks_) {
        clicks_->stop();
    }
    disconnect(applicationStateWatch_);
}

PanelSituation FloatingOtpPanel::situation(QPoint pointer) const {
    PanelSituation now;
    now.shown = shown_;
    now.suppressAutoDismiss = suppressAutoDismiss_;
    now.secondsSinceShown = clock_() - shownAt_;
    now.pointerOnCard = cardRectOnScreen().contains(pointer);
    now.pointerExempt = shouldIgnoreOutsideClick && shouldIgnoreOutsideClick(pointer);
    now.menuOpen = anyMenuVisible();
    const QWidget* modal = QApplication::activeModalWidget();
    now.dialogOpen = modal != nullptr && modal != this && isAncestorOf(modal);
    return now;
}

void FloatingOtpPanel::handle(PanelTrigger trigger, QPoint pointer) {
    // Presses on this program's own windows are not outside clicks: the
    // panel's margin has its own rule, and another window of ours takes the
    // focus, which has its rule too.
    if (trigger == PanelTrigger::outsideClick && QApplication::topLevelAt(pointer) != nullptr) {
        return;
    }
    switch (PanelDismissRules::respond(trigger, situation(pointer))) {
    case PanelResponse::keep:
        return;
    case PanelResponse::dismiss:
        dismiss();
        return;
    case PanelResponse::escape:
        if (onEscapePressed) {
            onEscapePressed();
        } else {
            dismiss();
        }
        return;
    }
}

void FloatingOtpPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && shown_ && !isActiveWindow()) {
        handle(PanelTrigger::focusLost, QCursor::pos());
    }
}

bool FloatingOtpPanel::handleKey(QKeyEvent& event) {
    if (onKeyDown && onKeyDown(event)) {
        return true;
    }
    if (event.key() == Qt::Key_Escape) {
        handle(PanelTrigger::escapeKey, QCursor::pos());
        return true;
    }
    return false;
}

// A press in the margin around the card closes the panel and goes no
// further; the content never sees it.
bool FloatingOtpPanel::handleMarginPress(QWidget& widget, const QMouseEvent& event) {
    const QPoint inWindow = widget.mapTo(this, event.position().toPoint());
    if (cardRectInWindow().contains(inWindow)) {
        return false;
    }
    const bool wasShown = shown_;
    handle(PanelTrigger::marginClick, event.globalPosition().toPoint());
    return wasShown && !shown_;
}

// Presses and keys reach the panel before its content. Keys go first to the
// key handler, unless the store has asked the panel to stand aside. A key
// delivered to one of the panel's widgets means the panel has the keyboard
// focus, even when the window system's notice of that is still on its way.
bool FloatingOtpPanel::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    if ((!press && event->type() != QEvent::KeyPress) || !shown_) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this) {
        return false;
    }
    if (press) {
        return handleMarginPress(*widget, static_cast<QMouseEvent&>(*event));
    }
    return !suppressAutoDismiss_ && handleKey(static_cast<QKeyEvent&>(*event));
}

} // namespace tovrin
