/*
 * Lays out and paints the helper's card and hands the two callbacks to its buttons. The layout is
 * done once, in the constructor, from right to left: the close button first, the clipboard button
 * against it, then the title in the width that is left, so the order of those blocks matters.
 * Colours come from the palette: changeEvent sets those of the labels, and paintEvent reads those
 * of the card at every repaint.
 */
#include "shell/PermissionDragHelper/PermissionDragHelperView.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "shell/PermissionDragHelper/HoverCircleCloseButton.hpp"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tovrin {
namespace {

constexpr qreal cornerRadius = 18;

// Elides at the tail: the label keeps its width whatever the text.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The text is shortened only as it is painted, to the label's current width; text() still
    // returns it whole.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

void colour(QLabel& label, const QColor& colour) {
    QPalette palette = label.palette();
    // WindowText is a label's default foreground role, the one ElidedLabel paints with.
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

} // namespace

PermissionDragHelperView::PermissionDragHelperView(const Texts& texts,
                                                   std::function<void()> onClose,
                                                   std::function<void()> onClipboard,
                                                   QWidget* parent)
    : QWidget(parent), closeButton_(new HoverCircleCloseButton(this)),
      clipboardButton_(new HoverPillActionButton(texts.clipboardTitle, this)),
      instructionLabel_(new ElidedLabel(texts.instruction, this)),
      reasonLabel_(new ElidedLabel(texts.reason, this)) {
    setObjectName("permissionHelperCard");
    setAttribute(Qt::WA_TranslucentBackground);
    resize(panelSize);

    // Controls are placed in card coordinates with the top line 21 below the
    // card's top edge, as on the card's other platforms.
    const QPoint card(margin, margin);
    constexpr int topLine = 21;
    closeButton_->setObjectName("permissionHelperClose");
    // The right edge is 11 px inside the card's: x = 20 + 356 - 11 - 18 = 347. With y = 20 + 21 -
    // 9 = 32 and a height of 18, the button is centred on the top line at 41.
    closeButton_->setGeometry(
        QRect(card + QPoint(cardSize.width() - 11 - 18, topLine - 9), QSize(18, 18)));
    closeButton_->onClick = std::move(onClose);

    clipboardButton_->setObjectName("permissionHelperClipboard");
    const int clipboardWidth = clipboardButton_->preferredWidth();
    // Leaves 6 px before the close button. A button 80 wide starts at 347 - 6 - 80 = 261, and its
    // 20 px of height are centred on the same line.
    clipboardButton_->setGeometry(closeButton_->x() - 6 - clipboardWidth, card.y() + topLine - 10,
                                  clipboardWidth, 20);
    clipboardButton_->onClick = std::move(onClipboard);

    instructionLabel_->setObjectName("permissionHelperInstruction");
    instructionLabel_->setAccessibleName(texts.instruction);
    instructionLabel_->setFont(DesignFont::system(12, QFont::DemiBold));
    const int lineHeight = static_cast<int>(std::ceil(instructionLabel_->fontMetrics().height()));
    // The title starts 13 px inside the card and ends 5 px before the clipboard button. With that
    // button at 261 the width is 261 - 20 - 18 = 223, so it runs from 33 to 256. It is never
    // narrower than 60, however long the button's title is.
    instructionLabel_->setGeometry(card.x() + 13, card.y() + topLine - lineHeight / 2,
                                   std::max(clipboardButton_->x() - card.x() - 18, 60), lineHeight);

    reasonLabel_->setObjectName("permissionHelperReason");
    reasonLabel_->setAccessibleName(texts.reason);
    reasonLabel_->setFont(DesignFont::system(11));
    reasonLabel_->setGeometry(card.x() + 13, card.y() + 46, cardSize.width() - 26, 34);
    // Null stands for the first colouring, since no palette change has to arrive after
    // construction.
    changeEvent(nullptr);
}

void PermissionDragHelperView::changeEvent(QEvent* event) {
    if (event != nullptr) {
        QWidget::changeEvent(event);
        // Other changes do not affect the colours. The palettes set below belong to the labels, so
        // their change events go there and do not come back here.
        if (event->type() != QEvent::PaletteChange) {
            return;
        }
    }
    const DesignPalette palette = DesignPalette::of(*this);
    colour(*instructionLabel_, palette.primary);
    colour(*reasonLabel_, palette.secondary);
    update();
}

void PermissionDragHelperView::paintEvent(QPaintEvent*) {
    const DesignPalette palette = DesignPalette::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(QPointF(margin, margin), QSizeF(cardSize));
    QPainterPath shape;
    shape.addRoundedRect(card, cornerRadius, cornerRadius);
    // Written with this-> because the local palette hides the widget's own function.
    const QColor base = this->palette().color(QPalette::Window);
    painter.fillPath(shape, DesignPalette::withOpacity(base, palette.byScheme(0.94, 0.96)));
    // The hairline is drawn inside the card's shape.
    const qreal hairline = 0.75;
    QPen pen(DesignPalette::withOpacity(this->palette().color(QPalette::Mid), 0.35), hairline);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so moving the path in by half the width, 0.375, keeps the
    // whole line inside the card. The radius shrinks by the same amount to 17.625, which keeps the
    // corners parallel.
    const qreal inset = hairline / 2;
    painter.drawRoundedRect(card.adjusted(inset, inset, -inset, -inset), cornerRadius - inset,
                            cornerRadius - inset);
}

} // namespace tovrin
