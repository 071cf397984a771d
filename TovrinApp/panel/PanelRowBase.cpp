/*
 * Turns pointer events into hover, press and click states and paints a row from them, leaving the
 * content, the main area and the click's effect to subclasses. One number, the press progress from
 * 0 to 1, drives the look of a press: the animation writes it, and both the painter and the
 * effects on child widgets derive their scale and opacity from it, so drawn and real content move
 * together. The reveal strip is created on first use; bindStrip() must run before placeStrip(),
 * which measures the value the strip holds.
 */
#include "panel/PanelRowBase.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/GlassSubtleSurface.hpp"
#include "DesignSystem/MotionAnimation.hpp"
#include "DesignSystem/MotionEffect.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "panel/RevealedPlaintextStripView.hpp"
#include "panel/RowContextMenu.hpp"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QPainter>
#include <cmath>

namespace tovrin {

namespace {

constexpr qreal cornerRadius = 13;
constexpr qreal pressedScale = 0.96;
constexpr qreal pressedOpacity = 0.88;
constexpr int pressMs = 90;

} // namespace

// 2 * 8.5 + 30 gives 47.
int PanelRowBase::baseHeight() {
    return static_cast<int>(std::ceil(verticalPadding * 2 + headerHeight));
}

PanelRowBase::PanelRowBase(QWidget* parent) : QWidget(parent), press_(new MotionAnimation(this)) {
    connect(press_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { pressProgressChanged(value.toReal()); });
    setAttribute(Qt::WA_Hover);
    // Without tracking, move events arrive only while a button is held, which is all the press
    // handling needs.
    setMouseTracking(false);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

QRectF PanelRowBase::headerRect() const {
    return QRectF(horizontalPadding, verticalPadding, width() - 2 * horizontalPadding,
                  headerHeight);
}

void PanelRowBase::setSelected(bool selected) {
    if (selected != isSelected_) {
        isSelected_ = selected;
        update();
    }
}

// An explicit `shown` wins over `revealed` and is clamped, so 1.2 becomes 1.
qreal PanelRowBase::stripShown(bool revealed, std::optional<qreal> shown) {
    return shown ? std::clamp<qreal>(*shown, 0, 1) : (revealed ? 1 : 0);
}

// If the strip needs 40 for its text, it adds 7 + 40 = 47 when fully in; at `shown` 0.5 that is
// 23.5, rounded up to 24, for a row of 47 + 24 = 71.
int PanelRowBase::heightWithStrip(const std::string& value, qreal shown, int width) {
    if (shown <= 0) {
        return baseHeight();
    }
    const int strip = static_cast<int>(revealSpacing) +
                      RevealedPlaintextStripView::heightFor(
                          value, width - static_cast<int>(2 * horizontalPadding));
    return baseHeight() + static_cast<int>(std::ceil(strip * std::min<qreal>(shown, 1)));
}

void PanelRowBase::bindStrip(const std::string& value, qreal shown, const L10n& texts,
                             std::function<void()> onCopy, std::function<void()> onHide) {
    if (shown <= 0) {
        if (strip_) {
            strip_->hide();
        }
        return;
    }
    if (!strip_) {
        strip_ = new RevealedPlaintextStripView(this);
        // The effect is installed once and fetched back by a static_cast on later binds, so
        // nothing else may replace the strip's graphics effect.
        auto* fade = new QGraphicsOpacityEffect(strip_);
        fade->setEnabled(false);
        strip_->setGraphicsEffect(fade);
    }
    strip_->bind(value, texts, std::move(onCopy), std::move(onHide));
    auto* fade = static_cast<QGraphicsOpacityEffect*>(strip_->graphicsEffect());
    fade->setOpacity(shown);
    // Drawing through the effect costs an offscreen pass; only while fading.
    fade->setEnabled(shown < 1);
    strip_->show();
}

void PanelRowBase::placeStrip() {
    // isVisibleTo() leaves the row's own visibility out, so the strip is also placed in a row that
    // is not on screen yet.
    if (!strip_ || !strip_->isVisibleTo(this)) {
        return;
    }
    const QRectF header = headerRect();
    const int top = qRound(header.bottom() + revealSpacing);
    // Measured as fully shown, whatever the fade is now, so the strip keeps one size while the row
    // grows around it.
    const int full = heightWithStrip(strip_->value().toStdString(), 1, width());
    strip_->setGeometry(qRound(header.left()), top, qRound(header.width()),
                        full - top - qRound(verticalPadding));
}

qreal PanelRowBase::mainScale() const {
    // Halfway through a press this is 1 - 0.04 * 0.5 = 0.98, and the opacity below is 0.94.
    return 1 + (pressedScale - 1) * pressProgress_;
}

qreal PanelRowBase::mainOpacity() const {
    return 1 + (pressedOpacity - 1) * pressProgress_;
}

// The child must be a direct child of the row, because the pivot is worked out from its pos(). The
// list holds guarded pointers, so an effect that is deleted is skipped later.
void PanelRowBase::pressAlong(QWidget* child) {
    pressedAlong_.emplace_back(new MotionEffect(child));
}

void PanelRowBase::setMainPressed(bool pressed) {
    if (pressed == isMainPressed_) {
        return;
    }
    isMainPressed_ = pressed;
    // Starting from the current progress lets a quick release turn back from where the press had
    // got to, without a jump.
    press_->animate(pressProgress_, pressed ? 1.0 : 0.0, Motion::easeOut(pressMs));
}

void PanelRowBase::pressProgressChanged(qreal progress) {
    pressProgress_ = progress;
    const QPointF centre = mainArea().center();
    for (const QPointer<MotionEffect>& effect : pressedAlong_) {
        if (effect) {
            // About the main area's centre, in the child's own coordinates.
            const QPointF pivot = centre - QPointF(static_cast<QWidget*>(effect->parent())->pos());
            // The last translate acts on points first: the pivot goes to the origin, the scale
            // applies, and the pivot goes back. A child at (20, 10) with the main area's centre at
            // (100, 23) gets the pivot (80, 13).
            effect->set(QTransform()
                            .translate(pivot.x(), pivot.y())
                            .scale(mainScale(), mainScale())
                            .translate(-pivot.x(), -pivot.y()),
                        mainOpacity());
        }
    }
    update();
}

void PanelRowBase::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    // Painted before the transform below, so the glass keeps its size while the content shrinks.
    GlassSubtleSurface::paint(
        painter, SurfaceShape::roundedRect(cornerRadius), QRectF(rect()), palette,
        {.isHovered = isHovered_, .isEmphasized = false, .isSelected = isSelected_});
    if (pressProgress_ != 0) {
        const QPointF centre = mainArea().center();
        painter.translate(centre);
        painter.scale(mainScale(), mainScale());
        painter.translate(-centre);
        painter.setOpacity(mainOpacity());
    }
    paintMain(painter, palette);
}

void PanelRowBase::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (!isHovered_) {
        isHovered_ = true;
        hoverChanged();
        update();
    }
}

void PanelRowBase::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (isHovered_) {
        isHovered_ = false;
        hoverChanged();
        update();
    }
}

void PanelRowBase::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && mainArea().contains(event->position())) {
        setMainPressed(true);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PanelRowBase::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        const bool inside = mainArea().contains(event->position());
        // Dragging out of the main area lifts the press and dragging back restores it, so a click
        // can be called off by releasing outside.
        setMainPressed(inside);
    }
    QWidget::mouseMoveEvent(event);
}

void PanelRowBase::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isMainPressed_) {
        // The press ends before the click runs, since the action may bind this row again.
        setMainPressed(false);
        if (mainArea().contains(event->position())) {
            activateMain();
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PanelRowBase::contextMenuEvent(QContextMenuEvent* event) {
    RowContextMenu menu(this);
    menu.setObjectName("rowContextMenu");
    fillContextMenu(menu);
    menu.exec(event->globalPos());
}

} // namespace tovrin
