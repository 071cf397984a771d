#include "platform/RegionSelectorWindow.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace tovrin {
namespace {

// A press that moved less than this is a click, not a selection: the user
// may click to focus the window first.
constexpr int minimumSelectionSide = 4;

} // namespace

RegionSelectorWindow::RegionSelectorWindow(QScreen* screen, QImage picture)
    : picture_(std::move(picture)) {
    // Bypassing the window manager keeps panels and docks from staying on
    // top of the picture and keeps the window undecorated.
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
             Qt::X11BypassWindowManagerHint);
    setScreen(screen);
    setGeometry(screen->geometry());
    setCursor(Qt::CrossCursor);
    setTitle(QStringLiteral("Tovrin QR"));
}

void RegionSelectorWindow::begin() {
    show();
    raise();
    requestActivate();
}

QRect RegionSelectorWindow::selection() const {
    if (!anchor_) {
        return {};
    }
    return QRect(*anchor_, cursor_).normalized();
}

void RegionSelectorWindow::exposeEvent(QExposeEvent* event) {
    QRasterWindow::exposeEvent(event);
    if (isExposed()) {
        // Nothing gives an override-redirect window the keyboard: grab it,
        // or Escape would never arrive. The mouse is left free, so that with
        // several screens each selector sees the pointer while over it.
        setKeyboardGrabEnabled(true);
    }
}

void RegionSelectorWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect bounds(QPoint(0, 0), size());
    painter.drawImage(bounds, picture_);
    painter.fillRect(bounds, QColor(0, 0, 0, 110));
    const QRect chosen = selection();
    if (chosen.isEmpty()) {
        return;
    }
    const double scale = picture_.devicePixelRatio();
    const QRectF source(chosen.x() * scale, chosen.y() * scale, chosen.width() * scale,
                        chosen.height() * scale);
    painter.drawImage(chosen, picture_, source);
    painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
    painter.drawRect(chosen.adjusted(0, 0, -1, -1));
}

void RegionSelectorWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    anchor_ = event->position().toPoint();
    cursor_ = *anchor_;
    update();
}

void RegionSelectorWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!anchor_) {
        return;
    }
    cursor_ = event->position().toPoint();
    update();
}

void RegionSelectorWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !anchor_) {
        return;
    }
    cursor_ = event->position().toPoint();
    const QRect chosen = selection().intersected(QRect(QPoint(0, 0), size()));
    anchor_.reset();
    update();
    if (chosen.width() < minimumSelectionSide || chosen.height() < minimumSelectionSide) {
        return;
    }
    const double scale = picture_.devicePixelRatio();
    const QRect pixels(static_cast<int>(std::floor(chosen.x() * scale)),
                       static_cast<int>(std::floor(chosen.y() * scale)),
                       static_cast<int>(std::ceil(chosen.width() * scale)),
                       static_cast<int>(std::ceil(chosen.height() * scale)));
    QImage region = picture_.copy(pixels.intersected(picture_.rect()));
    region.setDevicePixelRatio(1);
    emit regionSelected(region);
}

void RegionSelectorWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit cancelled();
    }
}

} // namespace tovrin
