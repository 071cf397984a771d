/*
 * Stacks a centred column by hand: an emblem and title drawn in paintEvent(), then a button and an
 * optional reason label that are real child widgets. contentTop() is the shared anchor, so
 * painting and resizeEvent() must add up the same sizes in the same order, or the drawn title and
 * the placed button drift apart. No layout manager watches the children, so a new button text or
 * reason calls resizeEvent() directly, with null because the handler ignores its event.
 */
#include "panel/PanelLockView.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/OtpPrimaryPillButton.hpp"
#include "DesignSystem/SymbolTable.hpp"
#include "panel/PanelText.hpp"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace tovrin {

namespace {

constexpr qreal emblemSize = 54;
constexpr qreal spacing = 14;
constexpr qreal buttonHeight = 34;
constexpr int reasonMargin = 22;

QFont titleFont() {
    return DesignFont::system(14.5, QFont::DemiBold);
}

} // namespace

PanelLockView::PanelLockView(QWidget* parent)
    : QWidget(parent),
      unlock_(new OtpPrimaryPillButton(
          QString(),
          {.cornerRadius = 17, .height = buttonHeight, .horizontalPadding = 24, .fullWidth = false},
          this)),
      reason_(new QLabel(this)) {
    setObjectName("lockView");
    reason_->setObjectName("lockReasonLabel");
    reason_->setWordWrap(true);
    reason_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    reason_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    reason_->setFont(DesignFont::system(11.5));
    reason_->hide();
    unlock_->setObjectName("unlockButton");
    unlock_->setSymbol("lock.open.fill");
    unlock_->setFocusPolicy(Qt::NoFocus);
    connect(unlock_, &QAbstractButton::clicked, this, &PanelLockView::unlockRequested);
}

void PanelLockView::setL10n(const L10n& texts) {
    title_ = qtText(texts.tovrinLocked());
    setAccessibleName(title_);
    const QString unlock = qtText(texts.unlock());
    if (unlock_->text() != unlock) {
        unlock_->setText(unlock);
        unlock_->setAccessibleName(unlock);
        unlock_->adjustSize();
        resizeEvent(nullptr);
    }
    update();
}

void PanelLockView::setReason(const QString& reason) {
    // isVisible() is false while a parent is hidden, so a non-empty reason set again then takes
    // the full path, which only repeats the same result.
    if (reason_->text() == reason && reason_->isVisible() == !reason.isEmpty()) {
        return;
    }
    reason_->setText(reason);
    reason_->setVisible(!reason.isEmpty());
    resizeEvent(nullptr);
    update();
}

int PanelLockView::reasonHeight() const {
    // isHidden() reports the label's own state, whatever its parents do, so the layout is right
    // even before the view is shown.
    if (reason_->isHidden()) {
        return 0;
    }
    return reason_->heightForWidth(std::max(0, width() - 2 * reasonMargin));
}

qreal PanelLockView::contentTop() const {
    const qreal reason = reason_->isHidden() ? 0 : spacing + reasonHeight();
    const qreal content = emblemSize + spacing + QFontMetricsF(titleFont()).height() + spacing +
                          buttonHeight + reason;
    return std::max<qreal>(0, (height() - content) / 2);
}

void PanelLockView::resizeEvent(QResizeEvent*) {
    const qreal top =
        contentTop() + emblemSize + spacing + QFontMetricsF(titleFont()).height() + spacing;
    const QRectF face = unlock_->faceRect();
    // The face may sit inset in the button's widget, so that inset is taken off: in a view 300
    // wide, a face 120 wide at left 6 puts the widget at 84 and the face at 90.
    unlock_->move(qRound((width() - face.width()) / 2 - face.left()), qRound(top - face.top()));
    if (!reason_->isHidden()) {
        reason_->setGeometry(reasonMargin, qRound(top + buttonHeight + spacing),
                             std::max(0, width() - 2 * reasonMargin), reasonHeight());
    }
}

void PanelLockView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    const qreal top = contentTop();
    const QRectF emblem((width() - emblemSize) / 2, top, emblemSize, emblemSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DesignPalette::withOpacity(palette.accent, 0.14));
    painter.drawEllipse(emblem);
    SymbolTable::paint(painter, emblem, u"touchid", 26, palette.accent);
    QPalette textPalette = reason_->palette();
    // setPalette() schedules a repaint of the label and of this view behind it; without the
    // comparison each paint could cause the next.
    if (textPalette.color(QPalette::WindowText) != palette.secondary) {
        textPalette.setColor(QPalette::WindowText, palette.secondary);
        reason_->setPalette(textPalette);
    }
    painter.setFont(titleFont());
    painter.setPen(palette.primary);
    painter.drawText(
        QRectF(0, emblem.bottom() + spacing, width(), QFontMetricsF(titleFont()).height()),
        Qt::AlignCenter, title_);
}

} // namespace tovrin
