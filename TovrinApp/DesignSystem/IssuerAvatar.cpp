/*
 * Paints a tinted tile holding either a symbol or the first letter of a title. The tint is an
 * override if one is set; otherwise the title is hashed, the hash reduced to a palette index, and
 * that colour used for fill, border and content alike. The setters ignore unchanged values, so
 * they cause no needless repaints.
 */
#include "DesignSystem/IssuerAvatar.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QPainter>
#include <QTextBoundaryFinder>
#include <cmath>

namespace tovrin {

IssuerAvatar::IssuerAvatar(QWidget* parent) : IssuerAvatar(QString(), rowSize, parent) {}

IssuerAvatar::IssuerAvatar(const QString& title, qreal size, QWidget* parent)
    : QWidget(parent), title_(title), size_(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IssuerAvatar::setTitle(const QString& title) {
    if (title_ == title) {
        return;
    }
    title_ = title;
    update();
}

void IssuerAvatar::setSymbol(const QString& symbolName) {
    if (symbol_ == symbolName) {
        return;
    }
    symbol_ = symbolName;
    update();
}

void IssuerAvatar::setTintOverride(std::optional<QColor> tint) {
    if (tintOverride_ == tint) {
        return;
    }
    tintOverride_ = tint;
    update();
}

void IssuerAvatar::setAvatarSize(qreal size) {
    if (size_ == size) {
        return;
    }
    size_ = size;
    // The size hint depends on the size, so the layout has to be told as well.
    updateGeometry();
    update();
}

const std::array<QColor, 6>& IssuerAvatar::palette() {
    // The order decides which title gets which colour, and the length has to match the modulo in
    // paletteIndex.
    static const std::array<QColor, 6> colors{
        DesignPalette::rgb(0.16, 0.52, 0.96), DesignPalette::rgb(0.20, 0.72, 0.48),
        DesignPalette::rgb(0.92, 0.50, 0.16), DesignPalette::rgb(0.58, 0.36, 0.92),
        DesignPalette::rgb(0.88, 0.28, 0.42), DesignPalette::rgb(0.14, 0.66, 0.74),
    };
    return colors;
}

qint64 IssuerAvatar::titleHash(QStringView title) {
    // Unsigned arithmetic wraps by definition; the result is read back as
    // two's complement.
    // A lone surrogate counts as U+FFFD, as it does when the title is read
    // as Unicode scalars.
    quint64 hash = 0;
    for (qsizetype i = 0; i < title.size(); ++i) {
        char32_t scalar = title[i].unicode();
        // A surrogate pair is one scalar, so its second half is skipped after being joined here.
        if (QChar::isHighSurrogate(scalar) && i + 1 < title.size() &&
            title[i + 1].isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(title[i], title[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(scalar)) {
            scalar = 0xFFFD;
        }
        // "AB" gives 65 * 31 + 66 = 2081, and 2081 % 6 = 5 picks the last colour.
        hash = hash * 31 + scalar;
    }
    return qint64(hash);
}

int IssuerAvatar::paletteIndex(qint64 hash) {
    const quint64 bits = quint64(hash);
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose positive
    // counterpart does not fit in qint64. A hash of -7 gives 7 and so index 1.
    const quint64 magnitude = hash < 0 ? ~bits + 1 : bits;
    return int(magnitude % 6);
}

QColor IssuerAvatar::tintFor(QStringView title, std::optional<QColor> tintOverride) {
    if (tintOverride) {
        return *tintOverride;
    }
    return palette()[size_t(paletteIndex(titleHash(title)))];
}

QString IssuerAvatar::initial(QStringView title) {
    const QString trimmed = title.trimmed().toString();
    if (trimmed.isEmpty()) {
        return QStringLiteral("?");
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    // Cutting at a grapheme boundary keeps a letter together with its combining marks.
    // Upper-casing can still lengthen the result, as "ß" becomes "SS".
    const qsizetype end = graphemes.toNextBoundary();
    return trimmed.left(end > 0 ? end : trimmed.size()).toUpper();
}

qreal IssuerAvatar::cornerRadius(qreal size) {
    // At 30 the factor would give 8.499, so the row size is set apart to get exactly 8.5; a size
    // of 40 gives about 11.33.
    return size == 30 ? 8.5 : size * 0.2833;
}

QSize IssuerAvatar::sizeHint() const {
    // Rounded up so that a fractional size is not cut off: 22.5 asks for 23 pixels.
    const int side = int(std::ceil(size_));
    return {side, side};
}

void IssuerAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF frame(0, 0, size_, size_);
    frame.moveCenter(QRectF(rect()).center());
    const QColor color = tint();
    const SurfaceShape shape = SurfaceShape::roundedRect(cornerRadius(size_));
    shape.fill(painter, frame, DesignPalette::withOpacity(color, 0.16));
    shape.strokeInside(painter, frame, DesignPalette::withOpacity(color, 0.28), 0.6);
    if (!symbol_.isEmpty()) {
        // Symbol and letter both scale with the tile: at 30 the symbol is drawn at 12.9 and the
        // letter at 13.8.
        SymbolTable::paint(painter, frame, symbol_, size_ * 0.43, color);
        return;
    }
    painter.setFont(DesignFont::rounded(size_ * 0.46, QFont::DemiBold));
    painter.setPen(color);
    painter.drawText(frame, Qt::AlignCenter, initial(title_));
}

} // namespace tovrin
