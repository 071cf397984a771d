#include "panel/PanelRowBase.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/GlassSubtleSurface.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <cmath>

namespace tovrin {

namespace {

constexpr qreal cornerRadius = 13;
constexpr qreal pressedScale = 0.96;
constexpr qreal pressedOpacity = 0.88;

} // namespace

int PanelRowBase::baseHeight() {
    return static_cast<int>(std::ceil(verticalPadding * 2 + headerHeight));
}

PanelRowBase::PanelRowBase(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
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

void PanelRowBase::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    GlassSubtleSurface::paint(
        painter, SurfaceShape::roundedRect(cornerRadius), QRectF(rect()), palette,
        {.isHovered = isHovered_, .isEmphasized = false, .isSelected = isSelected_});
    if (isMainPressed_) {
        const QPointF centre = mainArea().center();
        painter.translate(centre);
        painter.scale(pressedScale, pressedScale);
        painter.translate(-centre);
        painter.setOpacity(pressedOpacity);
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
        isMainPressed_ = true;
        update();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PanelRowBase::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        const bool inside = mainArea().contains(event->position());
        if (inside != isMainPressed_) {
            isMainPressed_ = inside;
            update();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void PanelRowBase::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isMainPressed_) {
        isMainPressed_ = false;
        update();
        if (mainArea().contains(event->position())) {
            activateMain();
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PanelRowBase::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.setObjectName("rowContextMenu");
    fillContextMenu(menu);
    menu.exec(event->globalPos());
}

} // namespace tovrin
