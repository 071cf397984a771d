#pragma once

#include "DesignSystem/DesignPalette.hpp"
#include "support/app/WidgetImage.hpp"

#include <QWidget>
#include <gtest/gtest.h>

namespace tovrin::testing {

// What a user must see of a toast overlay (the panel's or the settings
// window's) showing `message`: the capsule wholly inside `window`, the text
// laid out for as many lines as it has (`wholeLines`: the message whole, not
// elided) inside the capsule, nothing opaque drawn outside the capsule, and
// the kind's colour on the symbol: red for a failure and only then.
template <class Overlay>
void expectToastFits(Overlay& overlay, QWidget& window, const QString& message, bool wholeLines,
                     bool failure) {
    const QRectF capsule = overlay.capsuleRect();
    const QRectF inWindow(overlay.mapTo(&window, capsule.topLeft().toPoint()), capsule.size());
    EXPECT_TRUE(QRectF(window.rect()).contains(inWindow))
        << "capsule " << inWindow.x() << "," << inWindow.y() << " " << inWindow.width() << "x"
        << inWindow.height() << " in " << window.width() << "x" << window.height();

    const auto content = overlay.content();
    EXPECT_EQ(content.lines().size(), 2);
    if (wholeLines) {
        // Lines may break inside a word (a path has no spaces to break at).
        const auto letters = [](QString text) { return text.remove(' ').toStdString(); };
        EXPECT_EQ(letters(content.lines().join(QString())), letters(message));
    } else {
        EXPECT_TRUE(content.lines().back().endsWith(QChar(0x2026)))
            << content.lines().back().toStdString();
    }
    const QRectF text = content.textRect().translated(overlay.contentOrigin());
    EXPECT_TRUE(capsule.contains(text));

    // Text, symbol and fill are opaque; only the soft shadow lies outside.
    const QImage image = renderWidget(overlay, 2);
    const QRectF capsulePixels(capsule.topLeft() * 2, capsule.size() * 2);
    const QColor red = DesignPalette::of(overlay).red;
    int outside = 0;
    int redInside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() < 200) {
                continue;
            }
            if (!capsulePixels.adjusted(-1, -1, 1, 1).contains(QPointF(x, y))) {
                ++outside;
            } else if (sameRgb(pixel, red, 30)) {
                ++redInside;
            }
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(redInside > 20, failure) << redInside << " red pixels";
}

} // namespace tovrin::testing
