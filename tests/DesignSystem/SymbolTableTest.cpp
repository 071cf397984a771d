/*
 * Checks the symbol table from two sides: the entries it declares and the names in usedSymbols. A
 * name goes through SymbolTable::ligature to the text that the icon font joins into one glyph, and
 * shapedGlyphCount lays that text out to count the glyphs. A name without an entry must give empty
 * text, make paint return false and leave the image untouched.
 */
#include "DesignSystem/SymbolTable.hpp"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// Every symbol name the panel, the editors and the settings window draw.
const char* const usedSymbols[] = {
    "arrow.clockwise",
    "arrow.left.arrow.right.circle",
    "arrow.triangle.2.circlepath",
    "arrow.up",
    "arrow.up.forward.square",
    "arrow.up.right.square",
    "bell.badge",
    "bolt.horizontal",
    "checkmark",
    "checkmark.circle.fill",
    "checkmark.shield",
    "chevron.left",
    "chevron.up.chevron.down",
    "clipboard",
    "cpu",
    "doc.on.clipboard",
    "doc.on.doc",
    "doc.text.magnifyingglass",
    "envelope.badge.shield.half.filled",
    "exclamationmark.circle.fill",
    "exclamationmark.triangle",
    "eye",
    "eye.slash",
    "gearshape",
    "info.circle.fill",
    "key.fill",
    "key.horizontal",
    "line.3.horizontal.decrease.circle",
    "list.bullet.rectangle",
    "lock.doc",
    "lock.fill",
    "lock.open.fill",
    "lock.shield",
    "person",
    "person.badge.key",
    "person.badge.key.fill",
    "plus",
    "plus.circle",
    "qrcode.viewfinder",
    "scissors",
    "slider.horizontal.3",
    "sparkles",
    "square.and.arrow.down",
    "square.and.arrow.up",
    "star.fill",
    "terminal",
    "touchid",
    "trash",
    "tray",
    "waveform.path.ecg",
    "xmark",
    "xmark.circle.fill",
};

// The glyphs the icon font shapes `text` to; a ligature the font lacks comes
// out as one glyph per letter.
int shapedGlyphCount(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        // Without this check a fallback font could supply a single glyph and the count would still
        // look right.
        EXPECT_EQ(run.rawFont().familyName(), QString::fromLatin1(SymbolTable::fontFamily))
            << qPrintable(text);
        glyphs += int(run.glyphIndexes().size());
    }
    return glyphs;
}

} // namespace

TEST(SymbolTableTest, TheIconFontIsInstalled) {
    // QFontInfo reports the family actually matched, while QFont::family() would only repeat the
    // one asked for.
    EXPECT_EQ(QFontInfo(SymbolTable::font(13)).family(),
              QString::fromLatin1(SymbolTable::fontFamily));
}

TEST(SymbolTableTest, EverySymbolShapesToExactlyOneGlyph) {
    for (const SymbolTable::Entry& entry : SymbolTable::entries()) {
        const QString ligature = SymbolTable::ligature(QString::fromLatin1(entry.symbolName));
        // Stops at the first entry without text, since shaping an empty string says nothing about
        // the font.
        ASSERT_FALSE(ligature.isEmpty()) << entry.symbolName;
        EXPECT_EQ(shapedGlyphCount(ligature, SymbolTable::font(13)), 1) << entry.symbolName;
    }
}

TEST(SymbolTableTest, EveryUsedSymbolHasAGlyph) {
    for (const char* name : usedSymbols) {
        EXPECT_FALSE(SymbolTable::ligature(QString::fromLatin1(name)).isEmpty()) << name;
    }
}

TEST(SymbolTableTest, AnUnknownNameDrawsNothing) {
    // Near misses of "doc.on.doc": a prefix, another case and a trailing space. The lookup must be
    // exact, neither trimming nor folding case.
    for (const char* name : {"", "doc.on", "Doc.on.doc", "doc.on.doc ", "no.such.symbol"}) {
        EXPECT_TRUE(SymbolTable::ligature(QString::fromLatin1(name)).isEmpty()) << name;
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        EXPECT_FALSE(SymbolTable::paint(painter, QRectF(0, 0, 40, 40), QString::fromLatin1(name),
                                        13, Qt::black));
        // The painter has to let go of the image before its pixels are compared with a fresh
        // transparent one.
        painter.end();
        EXPECT_EQ(image, [] {
            QImage blank(40, 40, QImage::Format_ARGB32_Premultiplied);
            blank.fill(Qt::transparent);
            return blank;
        }()) << name;
    }
}
