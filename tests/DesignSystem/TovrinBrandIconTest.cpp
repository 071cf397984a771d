#include "DesignSystem/TovrinBrandIcon.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/TovrinEmblemView.hpp"
#include "support/app/WidgetImage.hpp"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::testing;

namespace {

// Every size of the icon `name`, as the program ships it.
void copyIcon(const char* name, const QTemporaryDir& dir) {
    for (const int size : TovrinBrandIcon::applicationIconSizes) {
        const QString file = QString(name) + '-' + QString::number(size) + ".png";
        ASSERT_TRUE(QFile::copy(":/icons/" + file, dir.filePath(file))) << qPrintable(file);
    }
}

// Whether Qt has opened any of its image format plugins in this process.
bool anImageFormatPluginIsLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

// Each icon comes at every size it is shown at, so that none is scaled from
// another when the window manager or the panel's header asks for it. They
// are read as PNG images alone: a reader left to guess the format opens every
// image format plugin (and Qt Svg with one of them) to ask each.
TEST(TovrinBrandIconTest, ApplicationIconsShipAsResourcesAtTheSizesShown) {
    for (const bool isDark : {true, false}) {
        SCOPED_TRACE(isDark);
        const QIcon icon = TovrinBrandIcon::applicationIcon(isDark);
        ASSERT_FALSE(icon.isNull());
        QList<QSize> sizes;
        for (const int size : TovrinBrandIcon::applicationIconSizes) {
            sizes.append(QSize(size, size));
        }
        EXPECT_EQ(icon.availableSizes(), sizes);
        const QImage large = icon.pixmap(QSize(128, 128)).toImage();
        EXPECT_EQ(large.size(), QSize(128, 128));
        EXPECT_EQ(large.pixelColor(0, 0).alpha(), 0) << "rounded corners";
        EXPECT_EQ(large.pixelColor(64, 64).alpha(), 255);
    }
    EXPECT_FALSE(anImageFormatPluginIsLoaded());
}

TEST(TovrinBrandIconTest, TheOtherIconStandsInWhenThePreferredOneIsMissing) {
    QTemporaryDir onlyLight;
    copyIcon("AppIcon", onlyLight);
    EXPECT_FALSE(TovrinBrandIcon::applicationIcon(true, onlyLight.path()).isNull());

    QTemporaryDir onlyDark;
    copyIcon("AppIconDark", onlyDark);
    EXPECT_FALSE(TovrinBrandIcon::applicationIcon(false, onlyDark.path()).isNull());

    QTemporaryDir none;
    EXPECT_TRUE(TovrinBrandIcon::applicationIcon(true, none.path()).isNull());

    // A preferred icon that exists but cannot be read gives no icon.
    QTemporaryDir damaged;
    copyIcon("AppIcon", damaged);
    QFile broken(damaged.filePath("AppIconDark-24.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an image");
    broken.close();
    EXPECT_TRUE(TovrinBrandIcon::applicationIcon(true, damaged.path()).isNull());
}

TEST(TovrinBrandIconTest, TrayImageIsDrawnInTheGivenColourAtItsPixelRatio) {
    const QColor color = DesignPalette::white(0.88);
    const QImage image = TovrinBrandIcon::menuBarImage(color, 2);
    EXPECT_EQ(image.size(), QSize(40, 36));
    EXPECT_EQ(image.devicePixelRatio(), 2);
    // The card's left edge and the middle asterisk's centre are drawn; the
    // corners of the image and the space between card and asterisks are not.
    EXPECT_GT(pixelAt(image, 1, 9).alpha(), 150);
    EXPECT_GT(pixelAt(image, 10, 9).alpha(), 150);
    EXPECT_EQ(pixelAt(image, 0, 0).alpha(), 0);
    EXPECT_EQ(pixelAt(image, 10, 5).alpha(), 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 100) {
                ASSERT_TRUE(sameRgb(pixel, Qt::white, 3)) << x << "," << y;
            }
        }
    }

    QPainter painter;
    EXPECT_FALSE(TovrinBrandIcon::drawMenuBarGlyph(painter, color));

    // The tray icon follows the panel's text colour of the scheme.
    const QImage dark = TovrinBrandIcon::menuBarIcon(true).pixmap(QSize(20, 18)).toImage();
    const QImage light = TovrinBrandIcon::menuBarIcon(false).pixmap(QSize(20, 18)).toImage();
    EXPECT_GT(dark.pixelColor(10, 9).lightnessF(), 0.8);
    EXPECT_LT(light.pixelColor(10, 9).lightnessF(), 0.2);

    // Highlighted, a backdrop fills what the glyph leaves
    // clear, and the glyph itself stays as it was.
    for (const bool isDark : {true, false}) {
        SCOPED_TRACE(isDark);
        const QImage plain = TovrinBrandIcon::menuBarIcon(isDark).pixmap(QSize(20, 18)).toImage();
        const QImage lit =
            TovrinBrandIcon::menuBarIcon(isDark, true).pixmap(QSize(20, 18)).toImage();
        EXPECT_EQ(plain.pixelColor(10, 5).alpha(), 0);
        EXPECT_GT(lit.pixelColor(10, 5).alpha(), 20);
        EXPECT_LT(lit.pixelColor(10, 5).alpha(), 90);
        EXPECT_EQ(lit.pixelColor(0, 0).alpha(), 0) << "rounded corners";
        EXPECT_TRUE(sameRgb(lit.pixelColor(10, 9), plain.pixelColor(10, 9), 3));
    }
}

TEST(TovrinEmblemViewTest, WithoutIconsTheDrawnEmblemShows) {
    QTemporaryDir none;
    TovrinEmblemView emblem(none.path());
    QPalette light;
    light.setColor(QPalette::Window, QColor(236, 236, 238));
    emblem.setPalette(light);
    emblem.resize(emblem.sizeHint());
    const QImage image = renderWidget(emblem, 4);
    // The capsule between the first two asterisks, in the light scheme's blue.
    const QColor capsule = pixelAt(image, 10, 8.8);
    EXPECT_GT(capsule.alpha(), 240);
    EXPECT_TRUE(sameRgb(capsule, DesignPalette::rgb(0.145, 0.388, 0.922), 8))
        << qPrintable(capsule.name());

    TovrinEmblemView withIcon;
    withIcon.setPalette(light);
    withIcon.resize(withIcon.sizeHint());
    EXPECT_NE(renderWidget(withIcon, 4), image);
}

TEST(TovrinEmblemViewTest, APaletteChangeShowsTheOtherSchemesIcon) {
    TovrinEmblemView emblem;
    emblem.resize(emblem.sizeHint());
    emblem.setPalette(schemePalette(false));
    const QImage light = renderWidget(emblem, 2);
    emblem.setPalette(schemePalette(true));
    const QImage dark = renderWidget(emblem, 2);
    EXPECT_NE(light, dark);
    // The light icon's card is pale at its foot, the dark one's nearly black.
    EXPECT_GT(pixelAt(light, 12, 21).lightnessF(), 0.6);
    EXPECT_LT(pixelAt(dark, 12, 21).lightnessF(), 0.2);
}
