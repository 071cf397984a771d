/*
 * Lays out a symbol, a title and a button as one centred column. The symbol and title are painted
 * by hand, while the button is a child widget that resizeEvent() moves. Both paths start from
 * contentTop() and add the same heights in the same order, so a change to the column has to be
 * made in both and in sizeHint().
 */
#include "panel/PanelEmptyState.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/OtpSecondaryPillButton.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainter>

namespace tovrin {

namespace {

constexpr qreal symbolSize = 26;
constexpr qreal spacing = 10;
constexpr qreal buttonTopPadding = 2;
constexpr qreal outerPadding = 64;

QFont titleFont() {
    return DesignFont::system(13, QFont::Medium);
}

qreal titleHeight() {
    return QFontMetricsF(titleFont()).height();
}

} // namespace

PanelEmptyState::PanelEmptyState(const char* objectName, QWidget* parent)
    : QWidget(parent), button_(new OtpSecondaryPillButton(QString(),
                                                          {.cornerRadius = 15,
                                                           .height = 30,
                                                           .horizontalPadding = 15,
                                                           .fullWidth = false,
                                                           .isEmphasized = true},
                                                          this)),
      dim_(new QGraphicsOpacityEffect(this)) {
    setObjectName(QString::fromLatin1(objectName));
    button_->setObjectName(QString::fromLatin1(objectName) + "Button");
    button_->setFocusPolicy(Qt::NoFocus);
    dim_->setOpacity(0.6);
    // The effect stays attached to the button and is switched on by set() only while the button is
    // disabled.
    dim_->setEnabled(false);
    button_->setGraphicsEffect(dim_);
    connect(button_, &QAbstractButton::clicked, this, &PanelEmptyState::buttonClicked);
}

void PanelEmptyState::set(const QString& symbol, const QString& title, const QString& buttonTitle,
                          bool buttonEnabled) {
    symbol_ = symbol;
    title_ = title;
    setAccessibleName(title);
    if (button_->text() != buttonTitle) {
        button_->setText(buttonTitle);
        button_->setAccessibleName(buttonTitle);
        button_->adjustSize();
    }
    button_->setEnabled(buttonEnabled);
    dim_->setEnabled(!buttonEnabled);
    // A new button text can change the button's width without resizing this widget, so the
    // placement is run directly. The handler does not read its event, so null will do.
    resizeEvent(nullptr);
    update();
}

QSize PanelEmptyState::sizeHint() const {
    // The closing 30 is the button height given in the constructor; the two must stay equal.
    const qreal height = outerPadding * 2 + SymbolTable::glyphExtent(symbolSize) + spacing +
                         titleHeight() + spacing + buttonTopPadding + 30;
    return {200, static_cast<int>(std::ceil(height))};
}

qreal PanelEmptyState::contentTop() const {
    // The content sits centred in whatever height the list gives it, and at
    // least 64 from the top.
    const qreal content = sizeHint().height() - 2 * outerPadding;
    // With a hint of 250 the content is 122 high: a widget height of 400 puts it at 139, while 200
    // would give 39 and is held at 64.
    return std::max(outerPadding, (height() - content) / 2);
}

void PanelEmptyState::resizeEvent(QResizeEvent*) {
    const qreal buttonTop = contentTop() + SymbolTable::glyphExtent(symbolSize) + spacing +
                            titleHeight() + spacing + buttonTopPadding;
    // The face need not start at the button widget's own corner, so its offset is taken off to
    // centre the visible pill rather than the widget around it.
    const QRectF face = button_->faceRect();
    button_->move(qRound((width() - face.width()) / 2 - face.left()),
                  qRound(buttonTop - face.top()));
}

void PanelEmptyState::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    const qreal glyph = SymbolTable::glyphExtent(symbolSize);
    const qreal top = contentTop();
    SymbolTable::paint(painter, QRectF((width() - glyph) / 2, top, glyph, glyph), symbol_,
                       symbolSize, palette.tertiary);
    painter.setFont(titleFont());
    painter.setPen(palette.secondary);
    painter.drawText(QRectF(0, top + glyph + spacing, width(), titleHeight()), Qt::AlignCenter,
                     title_);
}

} // namespace tovrin
