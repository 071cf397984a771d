#include "DesignSystem/DesignFont.hpp"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace tovrin {

namespace {

// QFont takes fractional sizes only in points; convert at the logical DPI
// that widgets and images are painted at.
qreal pointsForPixels(qreal pixelSize) {
    qreal dpi = 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = screen->logicalDotsPerInchY();
    }
    return pixelSize * 72.0 / dpi;
}

QFont sized(QFont font, qreal pixelSize, QFont::Weight weight) {
    font.setPointSizeF(pointsForPixels(pixelSize));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

namespace DesignFont {

QFont system(qreal pixelSize, QFont::Weight weight) {
    return sized(QGuiApplication::font(), pixelSize, weight);
}

QFont rounded(qreal pixelSize, QFont::Weight weight) {
    return system(pixelSize, weight);
}

QFont monospaced(qreal pixelSize, QFont::Weight weight) {
    return sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), pixelSize, weight);
}

} // namespace DesignFont

} // namespace tovrin
