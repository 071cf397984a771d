/*
 * Shows a value in a read-only, transparent text editor with two icon buttons to its right, on a
 * tinted rounded background. A caller sizes the strip with the static heightFor(), and
 * resizeEvent() then places the children; both count lines through lineCount() and textWidthFor(),
 * so height and layout agree. bind() supplies the text, the labels and the two callbacks. The
 * buttons are connected once and look up their callback at each click, so binding again simply
 * replaces it.
 */
#include "panel/RevealedPlaintextStripView.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"
#include "panel/PanelText.hpp"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace tovrin {

namespace {

constexpr qreal horizontalPadding = 8;
constexpr qreal verticalPadding = 5;
constexpr int buttonSize = 22;
constexpr int spacing = 6;
constexpr qreal fontSize = 11;

QFont valueFont() {
    return DesignFont::monospaced(fontSize);
}

// A symbol in a 22 x 22 frame whose whole square takes the click.
class StripIconButton : public QAbstractButton {
public:
    StripIconButton(const char* symbol, qreal pointSize, QWidget* parent)
        : QAbstractButton(parent), symbol_(QString::fromLatin1(symbol)), pointSize_(pointSize) {
        // The size is fixed because heightFor() and resizeEvent() compute with buttonSize and do
        // not ask the button.
        setFixedSize(buttonSize, buttonSize);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const DesignPalette palette = DesignPalette::of(*this);
        SymbolTable::paint(painter, QRectF(rect()), symbol_, pointSize_, palette.secondary);
    }

private:
    QString symbol_;
    qreal pointSize_;
};

int lineHeight() {
    return static_cast<int>(std::ceil(QFontMetricsF(valueFont()).lineSpacing()));
}

// Lines the value takes at `textWidth` when broken anywhere, at most two.
int lineCount(const std::string& value, qreal textWidth) {
    // A strip narrower than its padding and buttons leaves no room for text; returning here also
    // avoids a division by zero.
    if (textWidth <= 0) {
        return 1;
    }
    const QFontMetricsF metrics(valueFont());
    const qreal advance = metrics.horizontalAdvance(QString::fromStdString(value));
    // Rounds up, then clamps: at a text width of 220, an advance of 0 gives 1 line, 250 gives 2,
    // and 700 gives 4, which is cut to 2.
    return std::clamp(static_cast<int>(std::ceil(advance / textWidth)), 1, 2);
}

// A strip 300 wide gives 300 - 16 - 56 - 8 = 220, while resizeEvent() makes the editor 228 wide,
// so the count leans towards the second line.
qreal textWidthFor(int width) {
    // Inside QPlainTextEdit the document keeps a margin of its own.
    return width - 2 * horizontalPadding - 2 * (buttonSize + spacing) - 8;
}

} // namespace

RevealedPlaintextStripView::RevealedPlaintextStripView(QWidget* parent)
    : QWidget(parent), text_(new QPlainTextEdit(this)),
      copyButton_(new StripIconButton("doc.on.doc", 10, this)),
      hideButton_(new StripIconButton("eye.slash", 10.5, this)) {
    setObjectName("revealedStrip");
    text_->setObjectName("revealedValue");
    text_->setReadOnly(true);
    // Set after setReadOnly(), which resets these flags and would drop selection by keyboard.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Breaking anywhere lets a long value without spaces fill its lines, which is also what
    // lineCount() assumes.
    text_->setWordWrapMode(QTextOption::WrapAnywhere);
    text_->setFont(valueFont());
    text_->document()->setDocumentMargin(0);
    text_->viewport()->setAutoFillBackground(false);
    text_->setStyleSheet("QPlainTextEdit { background: transparent; }");
    copyButton_->setObjectName("revealedCopy");
    hideButton_->setObjectName("revealedHide");
    connect(copyButton_, &QAbstractButton::clicked, this, [this] {
        if (onCopy_) {
            onCopy_();
        }
    });
    connect(hideButton_, &QAbstractButton::clicked, this, [this] {
        if (onHide_) {
            onHide_();
        }
    });
}

void RevealedPlaintextStripView::bind(const std::string& value, const L10n& texts,
                                      std::function<void()> onCopy, std::function<void()> onHide) {
    const QString text = QString::fromStdString(value);
    // setPlainText() discards the selection and the scroll position, so an unchanged value is left
    // alone on a repeated bind.
    if (text_->toPlainText() != text) {
        text_->setPlainText(text);
    }
    const QString copyHelp = qtText(texts.copy());
    copyButton_->setToolTip(copyHelp);
    copyButton_->setAccessibleName(copyHelp);
    const QString hideHelp = QString::fromStdString(texts.pick("隐藏", "Hide"));
    hideButton_->setToolTip(hideHelp);
    hideButton_->setAccessibleName(hideHelp);
    onCopy_ = std::move(onCopy);
    onHide_ = std::move(onHide);
}

QString RevealedPlaintextStripView::value() const {
    return text_->toPlainText();
}

int RevealedPlaintextStripView::heightFor(const std::string& value, int width) {
    const int lines = lineCount(value, textWidthFor(width));
    // With a line height of 14, one line gives max(22, 14) + 10 = 32 and two lines give 28 + 10 =
    // 38.
    return std::max(buttonSize, lines * lineHeight()) + static_cast<int>(2 * verticalPadding);
}

void RevealedPlaintextStripView::resizeEvent(QResizeEvent*) {
    const int buttonsLeft =
        width() - static_cast<int>(horizontalPadding) - 2 * buttonSize - spacing;
    const int textWidth = buttonsLeft - spacing - static_cast<int>(horizontalPadding);
    const int lines = lineCount(value().toStdString(), textWidthFor(width()));
    const int textHeight = lines * lineHeight() + 2;
    text_->setGeometry(static_cast<int>(horizontalPadding), (height() - textHeight) / 2, textWidth,
                       textHeight);
    // In a strip 32 high the buttons start at 5, and a single line of height 14 gets an editor 16
    // high starting at 8.
    const int buttonTop = (height() - buttonSize) / 2;
    copyButton_->move(buttonsLeft, buttonTop);
    hideButton_->move(buttonsLeft + buttonSize + spacing, buttonTop);
}

void RevealedPlaintextStripView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    SurfaceShape::roundedRect(8).fill(painter, QRectF(rect()),
                                      palette.isDark ? DesignPalette::white(0.08)
                                                     : DesignPalette::black(0.045));
}

} // namespace tovrin
