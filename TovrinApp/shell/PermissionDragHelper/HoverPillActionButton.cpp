/*
 * Draws a capsule with a title and turns a left press and release into a call of onClick. The
 * hover and mouse handlers only change two flags and ask for a repaint; paintEvent reads the flags
 * to choose the fill and the text colour.
 */
#include "shell/PermissionDragHelper/HoverPillActionButton.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace tovrin {
namespace {

QFont titleFont() {
    return DesignFont::system(10.5, QFont::Medium);
}

} // namespace

HoverPillActionButton::HoverPillActionButton(QString title, QWidget* parent)
    : QWidget(parent), title_(std::move(title)) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title_);
}

int HoverPillActionButton::preferredWidth() const {
    // Measured with the same font that paintEvent uses, or the title would not fit. The 14 leaves
    // 7 px on each side: a text 40.2 wide gives 41 + 14 = 55.
    return static_cast<int>(std::ceil(QFontMetricsF(titleFont()).horizontalAdvance(title_))) + 14;
}

QColor HoverPillActionButton::fillColour(const DesignPalette& palette, bool isHovered,
                                         bool isPressed) {
    // Pressed is tested first because a pressed button is normally hovered as well.
    const qreal opacity = isPressed ? 0.18 : isHovered ? 0.13 : 0.065;
    return palette.isDark ? DesignPalette::white(opacity) : DesignPalette::black(opacity);
}

void HoverPillActionButton::paintEvent(QPaintEvent*) {
    const DesignPalette palette = DesignPalette::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColour(palette, isHovered_, isPressed_));
    // Half the height as the radius makes both ends full semicircles.
    painter.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.setFont(titleFont());
    painter.setPen(isHovered_ ? palette.primary : palette.secondary);
    painter.drawText(bounds, Qt::AlignCenter, title_);
}

void HoverPillActionButton::enterEvent(QEnterEvent*) {
    isHovered_ = true;
    update();
}

void HoverPillActionButton::leaveEvent(QEvent*) {
    isHovered_ = false;
    isPressed_ = false;
    update();
}

void HoverPillActionButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        isPressed_ = true;
        update();
    }
}

void HoverPillActionButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    isPressed_ = false;
    update();
    // Released outside the button, the press is dropped without a click. The callback comes last,
    // so it finds the button already unpressed.
    if (rect().contains(event->position().toPoint()) && onClick) {
        onClick();
    }
}

} // namespace tovrin
