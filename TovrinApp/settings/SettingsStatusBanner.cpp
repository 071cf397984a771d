/*
 * Shows a one-message result strip whose look depends on the first character of the message. The
 * raw message is kept, and the success state, the symbol and the colours are derived from it on
 * demand; the label holds the text without its mark. The label's colour has to be pushed into its
 * palette, so setMessage() and a palette change both do that, while the background and symbol pick
 * up their colours at each paint.
 */
#include "settings/SettingsStatusBanner.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tovrin {

namespace {

constexpr QChar checkMark(0x2713);
constexpr QChar crossMark(0x2717);
// Shared by the layout's left margin and by paintEvent(), which must agree on the space kept for
// the symbol.
constexpr int symbolWidth = 16;

} // namespace

SettingsStatusBanner::SettingsStatusBanner(const QString& message, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("settingsStatusBanner"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* row = new QHBoxLayout(this);
    // The left margin is 10 + 16 + 7 = 33: the symbol is painted there, from x = 10, and is not a
    // widget in the layout.
    row->setContentsMargins(10 + symbolWidth + 7, 7, 10, 7);
    row->setSpacing(0);
    text_ = new QLabel(this);
    text_->setFont(DesignFont::system(11.5, QFont::Medium));
    // Plain text keeps characters such as "<" in a message from being read as markup.
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(text_, 1);
    // Comes last because setMessage() uses the label.
    setMessage(message);
}

// Looks at the first character alone, so "✓Done" without a space is a success too. An empty
// message is not.
bool SettingsStatusBanner::isSuccess(QStringView message) {
    return message.startsWith(checkMark);
}

// Removes the mark only together with its space: "✓ Done" becomes "Done", "✓Done" stays whole, and
// "✗ " becomes empty. The size check comes first because both characters are then read by index.
QString SettingsStatusBanner::shownText(QStringView message) {
    if (message.size() >= 2 && (message[0] == checkMark || message[0] == crossMark) &&
        message[1] == QLatin1Char(' ')) {
        return message.mid(2).toString();
    }
    return message.toString();
}

void SettingsStatusBanner::setMessage(const QString& message) {
    // The second condition lets the constructor's call with an empty message through: it equals
    // the initial message_, but the colours have not been applied yet.
    if (message == message_ && !text_->text().isEmpty()) {
        return;
    }
    message_ = message;
    // The colours are refreshed below even when the text stays, since "✓ A" and "✗ A" show the
    // same text with different results.
    if (const QString shown = shownText(message); shown != text_->text()) {
        text_->setText(shown);
    }
    setAccessibleName(text_->text());
    applyColors();
    update();
}

QString SettingsStatusBanner::symbol() const {
    return showsSuccess() ? QStringLiteral("checkmark.circle.fill")
                          : QStringLiteral("xmark.circle.fill");
}

QString SettingsStatusBanner::text() const {
    return text_->text();
}

QColor SettingsStatusBanner::textColor() const {
    const DesignPalette palette = DesignPalette::of(*this);
    if (showsSuccess()) {
        return palette.isDark ? palette.green : DesignPalette::rgb(0.10, 0.56, 0.26);
    }
    return palette.isDark ? DesignPalette::rgb(1.0, 0.42, 0.42)
                          : DesignPalette::rgb(0.78, 0.16, 0.16);
}

// Sets the palette of the label, not of the banner, so changeEvent() here is not triggered again
// by it.
void SettingsStatusBanner::applyColors() {
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, textColor());
    text_->setPalette(palette);
}

void SettingsStatusBanner::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void SettingsStatusBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    const QColor tint = showsSuccess() ? palette.green : palette.red;
    const SurfaceShape shape = SurfaceShape::roundedRect(8);
    shape.fill(painter, rect(), DesignPalette::withOpacity(tint, palette.byScheme(0.16, 0.09)));
    shape.strokeInside(painter, rect(),
                       DesignPalette::withOpacity(tint, palette.byScheme(0.30, 0.20)), 0.6);
    const QFontMetricsF metrics(text_->font());
    const qreal lineMid = 7 + metrics.height() / 2;
    // One line of text plus the margins of 7 fits within the limit, and the symbol is centred.
    // With a line height of 14 the limit is 30: a banner 28 high puts the symbol at 14. A taller,
    // wrapped one keeps it beside the first line, at 7 + 7 = 14.
    const qreal symbolMid = height() <= metrics.height() + 16 ? height() / 2.0 : lineMid;
    SymbolTable::paint(painter, QRectF(10, symbolMid - symbolWidth / 2.0, symbolWidth, symbolWidth),
                       symbol(), 12, textColor());
}

} // namespace tovrin
