/*
 * Checks that an issuer's title alone decides its avatar: a hash of the title picks the tint, and
 * the first character gives the initial. The main test follows each title from hash to palette
 * index to tint and then looks for that tint in the rendered tile and letter. The others cover
 * unusual initials, the extreme hash, a given tint that replaces the hashed one, and the corner
 * radius.
 */
#include "DesignSystem/IssuerAvatar.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "support/app/WidgetImage.hpp"

#include <gtest/gtest.h>
#include <limits>

using namespace tovrin;
using namespace tovrin::testing;

namespace {

constexpr qreal ratio = 4;

} // namespace

// Hashes worked out apart from the code (h = h * 31 + scalar, wrapping in
// 64 bits), so the colour of an issuer is the same on every machine.
TEST(IssuerAvatarTest, PaletteColourAndInitialComeFromTheTitle) {
    struct Case {
        const char* title;
        qint64 hash;
        int paletteIndex;
        const char* initial;
        // An emoji keeps its own colours; letters take the tint.
        bool tinted;
    };
    // "Ærø" has the scalars 198, 114 and 248: 198 * 31 + 114 = 6252, and 6252 * 31 + 248 = 194060.
    // Each index is the hash's magnitude modulo 6, here 2. The hash of "  apple" includes its
    // leading spaces, although its initial skips them.
    const Case cases[] = {
        {"GitHub", 2133168099, 3, "G", true},
        {"google", 3054722617, 1, "G", true},
        {"  apple", 29409279834, 0, "A", true},
        {"中国银行", 618824838, 0, "中", true},
        {"🙂 Smile", 114114444432266, 2, "🙂", false},
        {"Ærø", 194060, 2, "Æ", true},
        {"Microsoft Azure AD", -2172731927592887674, 4, "M", true},
        {"", 0, 0, "?", true},
    };
    for (const Case& c : cases) {
        const QString title = QString::fromUtf8(c.title);
        SCOPED_TRACE(c.title);
        EXPECT_EQ(IssuerAvatar::titleHash(title), c.hash);
        EXPECT_EQ(IssuerAvatar::paletteIndex(c.hash), c.paletteIndex);
        EXPECT_EQ(IssuerAvatar::tintFor(title, std::nullopt),
                  IssuerAvatar::palette()[size_t(c.paletteIndex)]);
        EXPECT_EQ(IssuerAvatar::initial(title), QString::fromUtf8(c.initial));

        // Drawn: the tile in the tint at 0.16, the initial over it.
        IssuerAvatar avatar(title, 30);
        avatar.resize(avatar.sizeHint());
        const QImage image = renderWidget(avatar, ratio);
        const QColor tint = IssuerAvatar::palette()[size_t(c.paletteIndex)];
        // A point near the top edge of the tile, above the area searched for the initial, so it
        // shows the tint alone.
        const QColor tile = pixelAt(image, 15, 2.5);
        EXPECT_NEAR(tile.alphaF(), 0.16, 0.02);
        EXPECT_TRUE(sameRgb(tile, tint, 6)) << qPrintable(tile.name());
        int inked = 0;
        for (qreal y = 9; y < 21; y += 0.25) {
            for (qreal x = 9; x < 21; x += 0.25) {
                const QColor pixel = pixelAt(image, x, y);
                // The tile's alpha is only about 41 of 255, so a limit of 230 counts the initial
                // and not the tile behind it.
                inked += pixel.alpha() > 230 && (!c.tinted || sameRgb(pixel, tint, 6));
            }
        }
        EXPECT_GT(inked, 40);
    }
}

TEST(IssuerAvatarTest, InitialIsTheFirstCharacterOfTheTrimmedTitleInUpperCase) {
    struct Case {
        const char* title;
        const char* initial;
    };
    // A character is what a reader sees as one: the thumb with its skin tone and the flag of two
    // scalars stay whole. Upper case may be longer than the original, as "ß" becomes "SS", and a
    // blank title falls back to "?".
    const Case cases[] = {
        {"   ", "?"},
        {"\n\t zeta", "Z"},
        {"éclair", "É"},
        {"ßeta", "SS"},
        {"👍🏽 Thumbs", "👍🏽"},
        {"🇨🇳 Bank", "🇨🇳"},
        {"1Password", "1"},
        {"ﬁnance", "FI"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IssuerAvatar::initial(QString::fromUtf8(c.title)), QString::fromUtf8(c.initial))
            << c.title;
    }
}

TEST(IssuerAvatarTest, MostNegativeHashPicksIndexTwoAndAnOverrideAlwaysWins) {
    // The magnitude of this hash, 2^63, does not fit in a qint64, so simply negating it would
    // overflow; 2^63 modulo 6 is 2.
    EXPECT_EQ(IssuerAvatar::paletteIndex(std::numeric_limits<qint64>::min()), 2);
    const QColor login = DesignPalette::rgb(0.44, 0.36, 0.94);
    EXPECT_EQ(IssuerAvatar::tintFor(u"GitHub", login), login);
    EXPECT_EQ(IssuerAvatar::palette()[2], DesignPalette::rgb(0.92, 0.50, 0.16));
}

TEST(IssuerAvatarTest, CornerRadiusIsEightAndAHalfAtThirty) {
    EXPECT_EQ(IssuerAvatar::cornerRadius(30), 8.5);
    // This is 0.2833 of the size. The same share of 30 would be 8.499, while the line above asks
    // for exactly 8.5.
    EXPECT_NEAR(IssuerAvatar::cornerRadius(40), 11.332, 1e-9);
}
