/*
 * Holds and draws the right-hand part of a TOTP row, whose state follows from two stored values:
 * the copied flag and the optional code. set() stores them and feeds the ring widget, width()
 * tells the row how much room the part needs, place() puts the ring at the right end of the row's
 * rectangle, and paint() draws text into that same rectangle. The last three read what set()
 * stored, so a change goes through set() first and layout and painting follow.
 */
#include "panel/TotpCodeTrailingView.hpp"

#include "DesignSystem/CountdownRing.hpp"
#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "panel/CopiedLabel.hpp"
#include "panel/PanelText.hpp"

#include <QFontMetricsF>
#include <QPainter>

namespace tovrin {

namespace {

QFont codeFont() {
    return DesignFont::monospaced(TotpCodeTrailingView::codeSize, QFont::DemiBold);
}

} // namespace

// The ring is a child widget of the row, which therefore owns it. It stays hidden until set()
// finds a code to show.
TotpCodeTrailingView::TotpCodeTrailingView(QWidget* row) : ring_(new CountdownRing(row)) {
    ring_->setObjectName("countdownRing");
    ring_->hide();
}

bool TotpCodeTrailingView::set(const std::optional<TotpCode>& code, bool isCopied,
                               const L10n& texts) {
    // Both values are computed from the members, so they must be read before the assignments below
    // overwrite them.
    const qreal before = width();
    const Content contentBefore = content();
    code_ = code;
    isCopied_ = isCopied;
    copiedText_ = qtText(texts.copied());
    if (content() == Content::code) {
        ring_->setCountdown(static_cast<int>(code_->remainingSeconds),
                            static_cast<int>(code_->period));
        // A ring that has just appeared has no earlier countdown to sweep from, so its transition
        // ends at once. From one code to the next it is left to run.
        if (contentBefore != Content::code) {
            ring_->finishTransitions();
        }
    }
    ring_->setVisible(content() == Content::code);
    return before != width();
}

TotpCodeTrailingView::Content TotpCodeTrailingView::content() const {
    // The copied state wins over a code, and it holds even when there is no code.
    if (isCopied_) {
        return Content::copied;
    }
    return code_ ? Content::code : Content::nothing;
}

qreal TotpCodeTrailingView::width() const {
    switch (content()) {
    case Content::copied:
        return CopiedLabel::width(copiedText_, CopiedLabel::trailingSize);
    case Content::code:
        return codeWidth() + ringSpacing + CountdownRing::size;
    case Content::nothing:
        break;
    }
    return 0;
}

// Measured once for each code: a width is asked for on every change of the
// row and twice on every tick, and measuring shapes the text each time.
qreal TotpCodeTrailingView::codeWidth() const {
    std::string grouped = code_->groupedCode();
    if (grouped != measuredCode_) {
        measuredCodeWidth_ =
            QFontMetricsF(codeFont()).horizontalAdvance(QString::fromStdString(grouped));
        // The string is moved only after it has been measured. The key and the width change
        // together, so a stored width belongs to the stored text.
        measuredCode_ = std::move(grouped);
    }
    return measuredCodeWidth_;
}

void TotpCodeTrailingView::place(const QRectF& rect) {
    if (content() != Content::code) {
        return;
    }
    // Widget positions are whole pixels, hence the rounding. The ring's right edge meets that of
    // the rectangle and its middle lies on the vertical centre.
    const QPoint topLeft(qRound(rect.right() - CountdownRing::size),
                         qRound(rect.center().y() - CountdownRing::size / 2.0));
    if (ring_->pos() != topLeft) {
        ring_->move(topLeft);
    }
    ring_->resize(CountdownRing::size, CountdownRing::size);
}

void TotpCodeTrailingView::paint(QPainter& painter, const QRectF& rect,
                                 const DesignPalette& palette) const {
    switch (content()) {
    case Content::copied:
        CopiedLabel::paint(painter, rect, copiedText_, CopiedLabel::trailingSize, palette);
        return;
    case Content::code: {
        // Leaves out the ring and its gap. For a rectangle exactly width() wide, what remains is
        // codeWidth(), so the text just fits.
        const QRectF textRect(rect.left(), rect.top(),
                              rect.width() - ringSpacing - CountdownRing::size, rect.height());
        painter.setFont(codeFont());
        painter.setPen(isCodeUrgent(*code_) ? palette.red : palette.accent);
        painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(code_->groupedCode()));
        return;
    }
    case Content::nothing:
        return;
    }
}

} // namespace tovrin
