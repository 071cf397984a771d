/*
 * Wraps a frameless line edit in a painted box and forwards its edits. The line edit holds the
 * text and the focus; the frame keeps no copy of either, but watches the focus events to know when
 * its border must be repainted. Text colours are pushed into the line edit's palette at
 * construction and after each palette change.
 */
#include "settings/SettingsFieldFrame.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace tovrin {

SettingsFieldFrame::SettingsFieldFrame(const QString& placeholder, QWidget* parent)
    : QWidget(parent), lineEdit_(new QLineEdit(this)) {
    setFixedHeight(30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::IBeamCursor);
    lineEdit_->setFrame(false);
    lineEdit_->setPlaceholderText(placeholder);
    lineEdit_->setAccessibleName(placeholder);
    lineEdit_->setFont(DesignFont::system(12));
    // The macOS focus ring is turned off because the frame's accent border already shows the
    // focus.
    lineEdit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    lineEdit_->installEventFilter(this);
    applyTextColors();
    // `QLineEdit::textEdited` fires for user edits only, so a `setText` from the program is not
    // reported back as an edit.
    connect(lineEdit_, &QLineEdit::textEdited, this, &SettingsFieldFrame::textEdited);
}

QString SettingsFieldFrame::text() const {
    return lineEdit_->text();
}

void SettingsFieldFrame::setText(const QString& text) {
    if (text != lineEdit_->text()) {
        lineEdit_->setText(text);
    }
}

bool SettingsFieldFrame::isFocused() const {
    return lineEdit_->hasFocus();
}

bool SettingsFieldFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    // The focus events are only observed: the base class does not consume them, so the line edit
    // still handles them.
    return QWidget::eventFilter(watched, event);
}

// Makes the padding act as part of the field, since a press there lands on the frame and not on
// the line edit.
void SettingsFieldFrame::mousePressEvent(QMouseEvent* event) {
    lineEdit_->setFocus(Qt::MouseFocusReason);
    event->accept();
}

void SettingsFieldFrame::applyTextColors() {
    const DesignPalette colors = DesignPalette::of(*this);
    QPalette palette = lineEdit_->palette();
    // A transparent base lets the frame's own fill show behind the text.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, colors.primary);
    palette.setColor(QPalette::PlaceholderText, colors.tertiary);
    lineEdit_->setPalette(palette);
}

void SettingsFieldFrame::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // `applyTextColors` sets the palette of the child, not of the frame, so this handler does not
    // trigger itself.
    if (event->type() == QEvent::PaletteChange) {
        applyTextColors();
    }
}

void SettingsFieldFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    const SurfaceShape shape = SurfaceShape::roundedRect(8);
    shape.fill(painter, rect(),
               palette.isDark ? DesignPalette::white(0.065) : DesignPalette::black(0.032));
    if (isFocused()) {
        shape.strokeInside(painter, rect(), DesignPalette::withOpacity(palette.accent, 0.65), 1.15);
    } else {
        shape.strokeInside(
            painter, rect(),
            DesignPalette::withOpacity(palette.primary, palette.byScheme(0.14, 0.10)), 0.7);
    }
}

} // namespace tovrin
