#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/GlassSubtleSurface.hpp"
#include "DesignSystem/OtpInputSurface.hpp"
#include "DesignSystem/PanelBackdrop.hpp"
#include "DesignSystem/ShadowImage.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "support/app/WidgetImage.hpp"

#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::testing;

namespace {

// The panel's card geometry: 368 x 444 inside margins of 6, 24, 30, 24.
struct Backdrop {
    explicit Backdrop(bool dark) {
        widget.setPalette(schemePalette(dark));
        widget.setCardMargins(QMargins(24, 6, 24, 30));
        widget.resize(24 + 368 + 24, 6 + 444 + 30);
    }
    PanelBackdrop widget;
};

} // namespace

TEST(PanelBackdropTest, ShadowShowsBelowTheCardAndFadesBeforeTheWindowEdge) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Backdrop backdrop(dark);
        const QImage image = renderWidget(backdrop.widget);
        const QRectF card = backdrop.widget.cardRect();
        EXPECT_EQ(card, QRectF(24, 6, 368, 444));
        const qreal midX = card.center().x();
        const qreal midY = card.center().y();

        // The band just below the card carries the shadow, strongest close to it.
        const int near = pixelAt(image, midX, card.bottom() + 3).alpha();
        const int far = pixelAt(image, midX, card.bottom() + 14).alpha();
        EXPECT_GT(near, dark ? 40 : 15);
        EXPECT_GT(near, far);
        EXPECT_GT(far, 0);
        // The outer edge of the margin is clear.
        EXPECT_LE(pixelAt(image, 0, midY).alpha(), 1);
        EXPECT_LE(pixelAt(image, image.width() - 1, midY).alpha(), 1);
        EXPECT_EQ(pixelAt(image, 0, 0).alpha(), 0);
        EXPECT_LE(pixelAt(image, midX, image.height() - 1).alpha(), 2);
        // The card is nearly opaque, and the shadow never darkens it: just
        // inside the bottom edge it has the same colour as in its middle.
        const QColor middle = pixelAt(image, midX, midY);
        EXPECT_GE(middle.alpha(), 240);
        EXPECT_EQ(pixelAt(image, midX, card.bottom() - 3), middle);
        // The hairline lies inside the card's edge.
        EXPECT_NE(pixelAt(image, card.left(), midY), middle);
        EXPECT_GE(pixelAt(image, card.left(), midY).alpha(), 240);
    }
}

TEST(PanelBackdropTest, DarkShadowIsStrongerThanLight) {
    Backdrop dark(true);
    Backdrop light(false);
    const QImage darkImage = renderWidget(dark.widget);
    const QImage lightImage = renderWidget(light.widget);
    const QRectF card = dark.widget.cardRect();
    EXPECT_GT(pixelAt(darkImage, card.center().x(), card.bottom() + 4).alpha(),
              pixelAt(lightImage, card.center().x(), card.bottom() + 4).alpha());
}

TEST(PanelBackdropTest, ShadowIsBlurredOncePerMarginSchemeAndPixelRatio) {
    Backdrop backdrop(true);
    renderWidget(backdrop.widget);
    renderWidget(backdrop.widget);
    EXPECT_EQ(backdrop.widget.shadowBuildCount(), 1);

    const QImage sharp = renderWidget(backdrop.widget, 2);
    EXPECT_EQ(backdrop.widget.shadowBuildCount(), 2);
    // At twice the pixel ratio the shadow lands where it did, at full resolution.
    const QRectF card = backdrop.widget.cardRect();
    EXPECT_GT(pixelAt(sharp, card.center().x(), card.bottom() + 3).alpha(), 40);
    EXPECT_LE(pixelAt(sharp, 0, card.center().y()).alpha(), 1);

    backdrop.widget.setPalette(schemePalette(false));
    renderWidget(backdrop.widget, 2);
    EXPECT_EQ(backdrop.widget.shadowBuildCount(), 3);
    // Another size of the card is drawn from the same pieces.
    backdrop.widget.resize(300, 300);
    const QImage smaller = renderWidget(backdrop.widget, 2);
    EXPECT_EQ(backdrop.widget.shadowBuildCount(), 3);
    EXPECT_GT(pixelAt(smaller, 150, backdrop.widget.cardRect().bottom() + 3).alpha(), 15);
    backdrop.widget.setCardMargins(QMargins(20, 20, 20, 20));
    renderWidget(backdrop.widget, 2);
    EXPECT_EQ(backdrop.widget.shadowBuildCount(), 4);
}

// Without a margin the card fills the widget and casts no shadow at all.
TEST(PanelBackdropTest, WithoutAMarginThereIsNoShadowToBlur) {
    Backdrop backdrop(true);
    backdrop.widget.setCardMargins(QMargins());
    backdrop.widget.resize(368, 444);
    const QImage image = renderWidget(backdrop.widget);
    EXPECT_EQ(backdrop.widget.shadowBuildCount(), 0);
    EXPECT_EQ(pixelAt(image, 0, 0).alpha(), 0);
    EXPECT_GE(pixelAt(image, 184, 222).alpha(), 240);
    EXPECT_GE(pixelAt(image, 184, 443).alpha(), 240);
}

// The shadow drawn from its pieces is the shadow blurred for the whole
// window, at every size, pixel ratio and style the program uses, and for a
// card too small to slice.
TEST(SlicedShadowTest, PiecesMakeUpTheWholeShadow) {
    const struct Case {
        const char* name;
        QMargins margins;
        QSize window;
        qreal radius;
        qreal ratio;
        qreal opacity;
        qreal blur;
    } cases[] = {
        {"panel, dark", QMargins(24, 6, 24, 30), QSize(416, 480), 24, 1, 0.38, 14},
        {"panel, light, twice the pixels", QMargins(24, 6, 24, 30), QSize(416, 480), 24, 2, 0.16,
         11},
        {"wide and low", QMargins(24, 6, 24, 30), QSize(700, 200), 24, 1, 0.38, 14},
        {"too small to slice", QMargins(24, 6, 24, 30), QSize(120, 90), 12, 1, 0.38, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF card = QRectF(QPointF(0, 0), QSizeF(c.window)).marginsRemoved(c.margins);
        const QImage whole =
            ShadowImage::render(c.window, c.ratio, continuousRoundedRect(card, c.radius),
                                QPointF(0, 4), c.opacity, c.blur);
        QImage sliced(whole.size(), QImage::Format_ARGB32_Premultiplied);
        sliced.setDevicePixelRatio(c.ratio);
        sliced.fill(Qt::transparent);
        {
            QPainter painter(&sliced);
            SlicedShadow(c.margins, c.radius, c.ratio, QPointF(0, 4), c.opacity, c.blur)
                .draw(painter, c.window);
        }
        int worst = 0;
        QPoint worstAt;
        int shaded = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const int expected = qAlpha(whole.pixel(x, y));
                const int difference = std::abs(qAlpha(sliced.pixel(x, y)) - expected);
                shaded += expected > 0 ? 1 : 0;
                if (difference > worst) {
                    worst = difference;
                    worstAt = QPoint(x, y);
                }
            }
        }
        EXPECT_GT(shaded, 1000);
        EXPECT_LE(worst, 1) << "at " << worstAt.x() << ", " << worstAt.y();
    }
}

namespace {

// The largest difference of one channel between two images of one size.
int largestDifference(const QImage& one, const QImage& other) {
    int largest = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            largest =
                std::max({largest, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                          std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    }
    return largest;
}

} // namespace

// A surface is drawn once into an image and blitted after that, and drawn in
// bands of rows (the rows between a tall shape's corners as its straight
// sides alone); the pixels are the ones a single direct fill or stroke gives,
// at every subpixel place and through every translation, the first time and
// from the cache, and for a surface too large for the cache (a hairline round
// it in passes, exactly).
TEST(SurfaceShapeTest, ADrawingFromTheCacheOrInBandsHasTheDirectDrawingsPixels) {
    const QSizeF row(150, 44);
    const QSizeF tall(120, 200); // cached, with straight sides between the corners
    const QSizeF card(300, 230); // larger than the cache takes: drawn directly
    const QSizeF panel(368, 444);
    const struct Case {
        const char* name;
        SurfaceShape shape;
        qreal strokeWidth; // 0: a fill
        QColor color;
        QSizeF size;
    } cases[] = {
        {"row surface", SurfaceShape::roundedRect(12), 0, QColor(255, 255, 255, 26), row},
        {"row hairline", SurfaceShape::roundedRect(12), 0.5, QColor(0, 0, 0, 14), row},
        {"selected hairline", SurfaceShape::roundedRect(12), 1, QColor(10, 132, 255, 158), row},
        {"capsule", SurfaceShape::capsule(), 0, QColor(10, 132, 255, 235), row},
        {"circle", SurfaceShape::circle(), 0.5, QColor(255, 59, 48, 200), row},
        {"tall surface", SurfaceShape::roundedRect(12), 0, QColor(246, 246, 248, 246), tall},
        {"card", SurfaceShape::roundedRect(12), 0, QColor(32, 33, 36, 246), card},
        // Drawn directly, in passes through clips of squares round its edge.
        {"card hairline", SurfaceShape::roundedRect(24), 0.75, QColor(0, 0, 0, 23), panel},
        {"wide card hairline", SurfaceShape::roundedRect(24), 1.5, QColor(255, 255, 255, 41),
         panel},
    };
    // The last stands a whole number of pixels from the second: drawn from the
    // second's image.
    const QPointF places[] = {{8, 6}, {8.25, 6.5}, {3.7, 11.35}, {18.25, 16.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QPointF place : places) {
            SCOPED_TRACE(QString("%1,%2").arg(place.x()).arg(place.y()).toStdString());
            QImage cached((c.size + QSizeF(40, 36)).toSize(), QImage::Format_ARGB32_Premultiplied);
            cached.fill(QColor(40, 44, 52, 180));
            QImage direct = cached;
            // Through a translation, as a child widget paints into its window.
            const QPointF shift(1.5, 2);
            const QRectF rect(place - shift, c.size);
            {
                QPainter painter(&cached);
                painter.translate(shift);
                if (c.strokeWidth > 0) {
                    c.shape.strokeInside(painter, rect, c.color, c.strokeWidth);
                } else {
                    c.shape.fill(painter, rect, c.color);
                }
            }
            {
                QPainter painter(&direct);
                painter.translate(shift);
                painter.setRenderHint(QPainter::Antialiasing);
                if (c.strokeWidth > 0) {
                    QPen pen(c.color, c.strokeWidth);
                    pen.setJoinStyle(Qt::MiterJoin);
                    painter.strokePath(c.shape.path(rect, c.strokeWidth / 2), pen);
                } else {
                    painter.fillPath(c.shape.path(rect), c.color);
                }
            }
            // A hairline's stroker covers some pixels twice; those blend
            // twice into the cache's image instead of into the ground below.
            const bool small = c.size.width() * c.size.height() < card.width() * card.height();
            const int tolerance = c.strokeWidth > 0 && small ? 1 : 0;
            EXPECT_LE(largestDifference(cached, direct), tolerance);
        }
    }
}

TEST(GlassSubtleSurfaceTest, TintFollowsSchemeSelectionAndEmphasis) {
    const DesignPalette dark = DesignPalette::of(schemePalette(true));
    const DesignPalette light = DesignPalette::of(schemePalette(false));
    ASSERT_TRUE(dark.isDark);
    ASSERT_FALSE(light.isDark);
    const QColor accent(0, 122, 255);
    struct Case {
        const char* name;
        const DesignPalette& palette;
        GlassSubtleSurface::State state;
        QColor fill;
        QColor stroke;
        qreal strokeWidth;
    };
    const Case cases[] = {
        {"dark selected is white",
         dark,
         {false, false, true},
         DesignPalette::white(0.16),
         DesignPalette::withOpacity(accent, 0.62),
         1.0},
        {"light selected is accent",
         light,
         {true, false, true},
         DesignPalette::withOpacity(accent, 0.13),
         DesignPalette::withOpacity(accent, 0.44),
         1.0},
        {"emphasis wins over selection",
         dark,
         {true, true, true},
         DesignPalette::withOpacity(accent, 0.34),
         DesignPalette::withOpacity(accent, 0.52),
         0.5},
        {"light plain hovered",
         light,
         {true, false, false},
         DesignPalette::black(0.10),
         DesignPalette::black(0.10),
         0.5},
        {"dark plain",
         dark,
         {false, false, false},
         DesignPalette::white(0.10),
         DesignPalette::white(0.10),
         0.5},
    };
    for (const Case& c : cases) {
        const GlassSubtleSurface::Colors colors = GlassSubtleSurface::colors(c.palette, c.state);
        EXPECT_EQ(colors.fill, c.fill) << c.name;
        EXPECT_EQ(colors.stroke, c.stroke) << c.name;
        EXPECT_EQ(colors.strokeWidth, c.strokeWidth) << c.name;
    }
}

TEST(DesignPaletteTest, SchemeFollowsTheWindowColourAndAccentTheHighlight) {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(127, 127, 127));
    palette.setColor(QPalette::Highlight, QColor(200, 40, 90));
    EXPECT_TRUE(DesignPalette::of(palette).isDark);
    palette.setColor(QPalette::Window, QColor(129, 129, 129));
    EXPECT_FALSE(DesignPalette::of(palette).isDark);
    EXPECT_EQ(DesignPalette::of(palette).accent, QColor(200, 40, 90));
}

TEST(OtpInputSurfaceTest, FieldSpansItsContainerTenPixelsInAndNeverShorterThanItsHeight) {
    QWidget container;
    auto* layout = new QVBoxLayout(&container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit;
    edit->setFrame(false);
    auto* surface = new OtpInputSurface(edit);
    layout->addWidget(surface);
    layout->addStretch();
    container.resize(300, 120);
    container.show();
    layout->activate();
    EXPECT_EQ(surface->width(), 300);
    EXPECT_GE(surface->height(), OtpInputSurface::defaultHeight);
    EXPECT_EQ(edit->geometry().left(), OtpInputSurface::horizontalPadding);
    EXPECT_EQ(edit->geometry().right(), 300 - 1 - OtpInputSurface::horizontalPadding);
}
