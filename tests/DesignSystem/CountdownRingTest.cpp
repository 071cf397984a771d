/*
 * Reads the countdown ring's colours, arc length and sweep back from rendered images and from the
 * progress it reports. Helpers turn an angle into a pixel on the ring and find the label's
 * strongest ink; the first tests compare these with the expected palette colours and arc ends. The
 * sweep test uses a shown ring and real time. The last test starts from an empty shared image
 * cache and compares cached drawing with direct drawing pixel for pixel.
 */
#include "DesignSystem/CountdownRing.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceImageCache.hpp"
#include "support/app/WidgetImage.hpp"

#include <QAbstractAnimation>
#include <QPainter>
#include <QPicture>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::testing;

namespace {

constexpr qreal ratio = 4;

// The ring's pixel `degrees` clockwise from twelve o'clock.
QColor ringPixel(const QImage& image, qreal degrees) {
    // The radius runs to the middle of the line's width, where a pixel is fully covered. With the
    // centre at (11, 11), 0 degrees is straight above it and 90 degrees straight to its right; the
    // cosine is subtracted because y grows downwards.
    const qreal radius = (CountdownRing::size - CountdownRing::lineWidth) / 2;
    const qreal radians = degrees * M_PI / 180;
    return pixelAt(image, 11 + radius * std::sin(radians), 11 - radius * std::cos(radians));
}

// The label's most opaque pixel colour.
QColor labelInk(const QImage& image) {
    // Starts at alpha 0, so a label that drew nothing comes back transparent and fails the colour
    // comparison.
    QColor strongest(Qt::transparent);
    // A step of 0.25 is one device pixel at ratio 4, so no pixel of this 10 by 8 area is passed
    // over.
    for (qreal y = 7; y < 15; y += 0.25) {
        for (qreal x = 6; x < 16; x += 0.25) {
            const QColor pixel = pixelAt(image, x, y);
            if (pixel.alpha() > strongest.alpha()) {
                strongest = pixel;
            }
        }
    }
    return strongest;
}

} // namespace

TEST(CountdownRingTest, ColourTurnsOrangeAtTenAndRedAtFive) {
    for (const bool dark : {true, false}) {
        const DesignPalette palette = DesignPalette::of(schemePalette(dark));
        struct Case {
            int seconds;
            QColor ring;
            QColor label;
        };
        // The cases stand on both sides of each change: the ring turns between 11 and 10 and again
        // between 6 and 5, while the label stays secondary until 5.
        const Case cases[] = {
            {11, palette.accent, palette.secondary},
            {10, palette.orange, palette.secondary},
            {6, palette.orange, palette.secondary},
            {5, palette.red, palette.red},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (dark ? "dark " : "light ") << c.seconds << " s");
            CountdownRing ring;
            ring.setPalette(schemePalette(dark));
            ring.resize(ring.sizeHint());
            ring.setCountdown(c.seconds, 30);
            const QImage image = renderWidget(ring, ratio);
            // 20 degrees in lies on every one of these arcs.
            const QColor arc = ringPixel(image, 20);
            // The shortest arc here, 5 of 30 seconds, spans 60 degrees, so the sample is 40
            // degrees short of its end.
            EXPECT_GT(arc.alpha(), 200);
            EXPECT_TRUE(sameRgb(arc, c.ring)) << qPrintable(arc.name());
            const QColor label = labelInk(image);
            EXPECT_TRUE(sameRgb(label, c.label, 20)) << qPrintable(label.name());
        }
    }
}

TEST(CountdownRingTest, ArcRunsClockwiseFromTwelveOverTheRemainingShare) {
    struct Case {
        int seconds;
        int period;
        qreal progress;
    };
    // The share is held between 0 and 1: 45 of 30 gives a full ring and -3 an empty one. A period
    // of zero or less also gives an empty ring instead of a division.
    const Case cases[] = {
        {30, 30, 1.0}, {15, 30, 0.5}, {20, 30, 2.0 / 3}, {45, 30, 1.0}, {0, 30, 0.0},
        {-3, 30, 0.0}, {10, 0, 0.0},  {10, -5, 0.0},     {1, 1, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.seconds << " of " << c.period);
        EXPECT_DOUBLE_EQ(CountdownRing::progress(c.seconds, c.period), c.progress);
        CountdownRing ring;
        ring.setPalette(schemePalette(true));
        ring.resize(ring.sizeHint());
        ring.setCountdown(c.seconds, c.period);
        const QImage image = renderWidget(ring, ratio);
        // Away from the arc's ends (round caps reach a little past them),
        // the arc is opaque where it runs and only the faint track elsewhere.
        for (qreal degrees = 15; degrees < 360; degrees += 30) {
            // Samples lie at 15, 45 and so on up to 345. For 15 of 30 seconds the arc ends at 180,
            // so 165 has to be opaque and 195 faint.
            const qreal end = c.progress * 360;
            if (std::abs(degrees - end) < 15) {
                continue;
            }
            const int alpha = ringPixel(image, degrees).alpha();
            if (degrees < end) {
                EXPECT_GT(alpha, 200) << degrees;
            } else {
                EXPECT_LT(alpha, 60) << degrees;
            }
        }
    }
}

TEST(CountdownRingTest, ATickSweepsTheArcAndThenRests) {
    CountdownRing ring;
    // Set before the ring is shown, this count is taken over at once; the sweep after the next one
    // therefore starts from 12/30 and not from an empty ring.
    ring.setCountdown(12, 30);
    ring.show();
    ring.setCountdown(11, 30);
    EXPECT_DOUBLE_EQ(ring.displayedProgress(), 12.0 / 30);
    // The extra 100 ms leaves room for late timers, so the sweep is over when it is read.
    QTest::qWait(CountdownRing::sweepMs + 100);
    EXPECT_DOUBLE_EQ(ring.displayedProgress(), 11.0 / 30);
    for (const QAbstractAnimation* animation : ring.findChildren<QAbstractAnimation*>()) {
        EXPECT_EQ(animation->state(), QAbstractAnimation::Stopped);
    }
}

// Rings of one look share their track's and their arc's images; a ring drawn
// from them, the first time or after, has the pixels of the ring drawn
// directly, wherever it stands, in both schemes, at every share of the
// period and in every tone.
TEST(CountdownRingTest, ARingFromTheSharedImagesHasTheDirectDrawingsPixels) {
    // Images left by earlier tests would otherwise serve the first ring, and drawing into an empty
    // cache would go unchecked.
    SurfaceImageCache::clear();
    // The third place repeats the first, so the same ring is drawn there again once its images
    // exist.
    const QPoint places[] = {{3, 5}, {17, 2}, {3, 5}};
    // These cover the full ring, the empty one and all three tones: 30, 29 and 17 in the accent, 8
    // in orange, 1 in red.
    const int secondsLeft[] = {30, 29, 17, 8, 1, 0};
    for (const bool dark : {true, false}) {
        for (const int seconds : secondsLeft) {
            CountdownRing ring;
            ring.setPalette(schemePalette(dark));
            ring.resize(ring.sizeHint());
            ring.setCountdown(seconds, 30);
            for (const QPoint place : places) {
                SCOPED_TRACE(::testing::Message() << (dark ? "dark " : "light ") << seconds
                                                  << " s at " << place.x() << "," << place.y());
                QImage shared(48, 40, QImage::Format_ARGB32_Premultiplied);
                // A translucent ground makes differences in blending visible in the alpha as well
                // as in the colours.
                shared.fill(QColor(40, 44, 52, 180));
                QImage direct = shared;
                ring.render(&shared, place, QRegion(), QWidget::DrawChildren);
                {
                    // Recorded, the ring draws directly; played back, onto
                    // the same ground.
                    QPicture picture;
                    ring.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
                    QPainter painter(&direct);
                    painter.translate(place);
                    picture.play(&painter);
                }
                EXPECT_TRUE(shared == direct);
            }
        }
    }
}
