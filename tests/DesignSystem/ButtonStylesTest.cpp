/*
 * Checks the scaled buttons both by the targets they report and by the pixels they draw. Events
 * sent to a button change its hover and press state; finishTransitions then takes its animations
 * to their end, so that an image rendered next shows the resting look and not a moment in between.
 * Faces painted plain black let the drawn scale be measured as coverage, whatever the opacity.
 * Layout widths, the row button's colours, the spinning icon and the symbols' offsets have tests
 * of their own.
 */
#include "DesignSystem/ActionBarIconGlyph.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/HeaderIconButton.hpp"
#include "DesignSystem/OtpPrimaryPillButton.hpp"
#include "DesignSystem/OtpSecondaryPillButton.hpp"
#include "DesignSystem/RowMiniIconButton.hpp"
#include "DesignSystem/SymbolTable.hpp"
#include "DesignSystem/TactilePillButton.hpp"
#include "support/app/WidgetImage.hpp"

#include <QAbstractAnimation>
#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tovrin;
using namespace tovrin::testing;

namespace {

// Device pixels per logical pixel in the measured images. A face 80 wide covers 320 pixels, so a
// scale tolerance of 0.005 is 1.6 of them.
constexpr qreal ratio = 4;

// The event goes straight to the widget, so the test depends neither on the real cursor nor on a
// shown window.
void enter(QWidget& widget) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&widget, &event);
}

void leave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

void press(QWidget& widget) {
    QTest::mousePress(&widget, Qt::LeftButton, {}, widget.rect().center());
}

// The real button with a plain black face, so that the drawn width of the
// face can be read off one row of pixels.
template <typename Button> class PlainFace : public Button {
public:
    using Button::Button;

protected:
    void paintFace(QPainter& painter, const QRectF& face) override {
        painter.fillRect(face, Qt::black);
    }
};

class SampleTactilePill : public TactilePillButton {
protected:
    QSizeF faceSize() const override { return {80, 22}; }
    void paintFace(QPainter& painter, const QRectF& face) override {
        painter.fillRect(face, Qt::black);
    }
};

struct StyleCase {
    const char* name;
    std::function<std::unique_ptr<ScaledButton>()> make;
    qreal hovered;
    qreal pressed;
    qreal pressedOpacity;
};

// The drawn width of the face relative to the unscaled one: the coverage of
// the face's middle row (its opacity taken out).
qreal drawnScale(ScaledButton& button) {
    // A face 80 wide at scale 0.96 and opacity 0.88 covers 307.2 pixels of alpha about 224. The
    // sum divided by 224 gives 307.2, by the ratio 76.8, and by 80 the scale 0.96. Partly covered
    // pixels at the two ends count by their share, which is what makes fractions of a pixel
    // measurable.
    const QImage image = renderWidget(button, ratio);
    const int row = int(button.faceRect().center().y() * ratio);
    // Reading the row as QRgb needs an image of 32 bits a pixel with alpha in the top byte.
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
    int sum = 0;
    int strongest = 0;
    for (int x = 0; x < image.width(); ++x) {
        sum += qAlpha(line[x]);
        strongest = std::max(strongest, qAlpha(line[x]));
    }
    // A face that drew nothing has scale 0; without this the division below would be by zero.
    if (strongest == 0) {
        return 0;
    }
    return qreal(sum) / strongest / ratio / button.faceRect().width();
}

} // namespace

TEST(ButtonStylesTest, HoverAndPressScaleTheFaceAsTheStyleSays) {
    const StyleCase cases[] = {
        {"spring (header icon)",
         [] { return std::make_unique<PlainFace<HeaderIconButton>>("gearshape", "Settings"); },
         1.04, 0.94, 0.86},
        {"spring (row mini)",
         [] { return std::make_unique<PlainFace<RowMiniIconButton>>("terminal", "Copy"); }, 1.04,
         0.94, 0.86},
        {"tactile", [] { return std::make_unique<SampleTactilePill>(); }, 1.0, 0.96, 0.88},
        {"primary pill", [] { return std::make_unique<PlainFace<OtpPrimaryPillButton>>("Save"); },
         1.0, 0.97, 0.88},
        {"secondary pill",
         [] { return std::make_unique<PlainFace<OtpSecondaryPillButton>>("Cancel"); }, 1.0, 0.97,
         0.86},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ScaledButton> button = c.make();
        button->setPalette(schemePalette(true));
        button->resize(button->sizeHint());
        // Settles whatever setPalette and resize may have started, so the first measurement is of
        // the unscaled button at rest.
        button->finishTransitions();
        EXPECT_NEAR(drawnScale(*button), 1.0, 0.005);

        // Connected before the first hover, so the counts below cover this button's whole hover
        // history.
        QSignalSpy hoverSpy(button.get(), &ScaledButton::hoverChanged);
        enter(*button);
        ASSERT_EQ(hoverSpy.count(), 1);
        EXPECT_TRUE(hoverSpy.at(0).at(0).toBool());
        // The target changes with the event itself, while the drawn scale follows through the
        // animation; hence the target is read before finishTransitions and the pixels after it.
        EXPECT_EQ(button->targetScale(), c.hovered);
        button->finishTransitions();
        EXPECT_NEAR(drawnScale(*button), c.hovered, 0.005);

        // Pressed wins over hovered.
        press(*button);
        EXPECT_TRUE(button->isDown());
        EXPECT_EQ(button->targetScale(), c.pressed);
        EXPECT_EQ(button->targetOpacity(), c.pressedOpacity);
        button->finishTransitions();
        EXPECT_NEAR(drawnScale(*button), c.pressed, 0.005);
        EXPECT_EQ(button->currentOpacity(), c.pressedOpacity);

        // Released before the pointer leaves, so that both reasons for scaling are gone. The count
        // of 2 after leaving also shows that neither the press nor the release announced a hover
        // change.
        QTest::mouseRelease(button.get(), Qt::LeftButton, {}, button->rect().center());
        leave(*button);
        ASSERT_EQ(hoverSpy.count(), 2);
        EXPECT_FALSE(hoverSpy.at(1).at(0).toBool());
        EXPECT_EQ(button->targetScale(), 1.0);
        EXPECT_EQ(button->targetOpacity(), 1.0);
    }
}

TEST(ButtonStylesTest, AStateChangeAnimatesAndNothingRunsAtRest) {
    HeaderIconButton button("gearshape", "Settings");
    const auto running = [&button] {
        int count = 0;
        for (const QAbstractAnimation* animation : button.findChildren<QAbstractAnimation*>()) {
            // The comparison adds 1 for a running animation and 0 for a paused or stopped one.
            count += animation->state() == QAbstractAnimation::Running;
        }
        return count;
    };
    EXPECT_EQ(running(), 0);
    enter(button);
    // No event loop has run since the hover, so the scale still has its starting value although
    // the animation is already under way.
    EXPECT_EQ(button.currentScale(), 1.0);
    EXPECT_GT(running(), 0);
    button.finishTransitions();
    EXPECT_EQ(running(), 0);
    EXPECT_EQ(button.currentScale(), PanelSpringControlButton::scaleWhenHovered);
    // Moving within the control changes nothing.
    enter(button);
    EXPECT_EQ(running(), 0);
}

TEST(ButtonStylesTest, PrimaryPillIsItsLabelWideUnlessFullWidth) {
    OtpPrimaryPillButton narrow("Save");
    OtpPrimaryPillButton::Style wide;
    wide.fullWidth = true;
    OtpPrimaryPillButton full("Save", wide);
    // Full width does not show in the size hint; it shows only in how a layout stretches the
    // button, as the second row below checks.
    EXPECT_EQ(narrow.sizeHint(), full.sizeHint());
    EXPECT_EQ(narrow.sizeHint().height(), 32);

    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Of these style values, 34 is expected back as the height and 24 as the padding on each side
    // of the label. The row's layout hands the button to the row, which deletes it.
    OtpPrimaryPillButton* unlock = new OtpPrimaryPillButton("Unlock", {17, 34, 24, false});
    layout->addWidget(unlock);
    // The stretch takes up the spare width of the 400 pixel row, so the button's own width can be
    // seen.
    layout->addStretch();
    row.resize(400, 60);
    row.show();
    // Lays the row out now, so the sizes can be read without waiting for the event loop.
    layout->activate();
    EXPECT_EQ(unlock->height(), 34);
    OtpPrimaryPillButton shortLabel("Unlock");
    // The default style pads the label by 14 on each side. Taking 28 off its hint leaves the label
    // alone, and adding 48 gives the expected width, 20 more than the default button's, whatever
    // the font measures.
    const int labelWidth = shortLabel.sizeHint().width() - 2 * 14;
    EXPECT_EQ(unlock->width(), labelWidth + 2 * 24);

    QWidget fullRow;
    auto* fullLayout = new QHBoxLayout(&fullRow);
    fullLayout->setContentsMargins(0, 0, 0, 0);
    auto* save = new OtpPrimaryPillButton("Save", wide);
    fullLayout->addWidget(save);
    fullRow.resize(300, 60);
    fullRow.show();
    fullLayout->activate();
    // With no stretch beside it the full-width button takes the whole 300, yet keeps its height of
    // 32 in a row 60 high.
    EXPECT_EQ(save->width(), 300);
    EXPECT_EQ(save->height(), 32);
}

TEST(RowMiniIconButtonTest, OpacityAndColourFollowRowHoverOwnHoverAndHighlight) {
    RowMiniIconButton button("terminal", "Copy AI Command");
    button.setPalette(schemePalette(true));
    const DesignPalette palette = DesignPalette::of(schemePalette(true));
    struct Case {
        bool rowHovered;
        bool hovered;
        bool highlighted;
        qreal opacity;
        QColor color;
    };
    // Highlight wins over the button's own hover for the colour, and own hover over the plain
    // secondary. Any one of the three states is enough for full opacity; row hover alone leaves
    // the colour as it was.
    const Case cases[] = {
        {false, false, false, 0.55, palette.secondary},
        {true, false, false, 1.0, palette.secondary},
        {false, true, false, 1.0, palette.accent},
        {false, false, true, 1.0, palette.green},
        {false, true, true, 1.0, palette.green},
    };
    for (const Case& c : cases) {
        // All three states are set for each case, so nothing carries over from the case before.
        button.setRowHovered(c.rowHovered);
        button.setHovered(c.hovered);
        button.setHighlighted(c.highlighted);
        EXPECT_EQ(button.restingOpacity(), c.opacity);
        EXPECT_EQ(button.symbolColor(), c.color);
    }

    // What is drawn: the idle button at 0.55 of the row-hovered one.
    button.setHovered(false);
    button.setHighlighted(false);
    button.setRowHovered(false);
    button.resize(button.sizeHint());
    button.finishTransitions();
    const QImage idle = renderWidget(button);
    button.setRowHovered(true);
    button.finishTransitions();
    const QImage shown = renderWidget(button);
    // A point on the face near its left edge, at mid height. Dividing the two alphas there cancels
    // the face's own translucency and leaves the ratio of the button opacities, 0.55 to 1.
    const QPointF edge(button.faceRect().left() + 3, button.faceRect().center().y());
    EXPECT_NEAR(pixelAt(idle, edge.x(), edge.y()).alphaF() /
                    pixelAt(shown, edge.x(), edge.y()).alphaF(),
                0.55, 0.05);

    // Highlighted: the glyph is green.
    button.setHighlighted(true);
    button.setSymbol("checkmark");
    const QImage highlighted = renderWidget(button, ratio);
    int green = 0;
    for (int y = 0; y < highlighted.height(); ++y) {
        for (int x = 0; x < highlighted.width(); ++x) {
            const QColor pixel = highlighted.pixelColor(x, y);
            // Only nearly opaque pixels count, which leaves out the glyph's soft edges and the
            // translucent face. At ratio 4 the 20 pixels asked for below make up 1.25 square
            // logical pixels.
            green += pixel.alpha() > 200 && sameRgb(pixel, palette.green, 30);
        }
    }
    EXPECT_GT(green, 20);
}

TEST(HeaderIconButtonTest, SpinningStartsFromZeroEachTimeAndStopsWhenHidden) {
    HeaderIconButton button("arrow.clockwise", "Sync Mail");
    button.show();
    button.setSpinning(true);
    // The angle is read before any time passes, so it is the start value; the wait below lets the
    // event loop advance it.
    EXPECT_EQ(button.spinAngle(), 0);
    QTest::qWait(60);
    EXPECT_GT(button.spinAngle(), 0);
    button.setSpinning(false);
    EXPECT_EQ(button.spinAngle(), 0);
    button.setSpinning(true);
    EXPECT_EQ(button.spinAngle(), 0);
    // Hidden while still set to spin, so it is the hiding alone that has to stop the animation.
    button.hide();
    for (const QAbstractAnimation* animation : button.findChildren<QAbstractAnimation*>()) {
        // A negative loop count marks an animation that repeats for ever, which picks the spin out
        // from the finite hover and press transitions.
        if (animation->loopCount() < 0) {
            EXPECT_NE(animation->state(), QAbstractAnimation::Running);
        }
    }
}

TEST(ActionBarIconGlyphTest, OpticalOffsetsMoveOnlyTheirSymbols) {
    // The glyph's ink, drawn at 8x, with and without its offset.
    const auto inkOf = [](QStringView name, bool withOffset) {
        QImage image(240, 240, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(8, 8);
        // Both ways centre the symbol on (15, 15): one is given the point, the other a 30 by 30
        // rectangle round it. What differs between the two inks is then the offset alone.
        if (withOffset) {
            ActionBarIconGlyph{name.toString()}.paint(painter, QPointF(15, 15), Qt::black);
        } else {
            SymbolTable::paint(painter, QRectF(0, 0, 30, 30), name, 13, Qt::black);
        }
        // The painter must be finished with the image before its pixels are read.
        painter.end();
        return *inkBounds(image, 100);
    };
    struct Case {
        const char* name;
        QPoint shift;
    };
    // Shifts are in pixels of the 8x image, so -6 is 0.75 of a logical pixel upwards and -3 is
    // 0.375 to the left. The gearshape has no shift and so confirms that both ways of drawing
    // agree in size and place.
    const Case cases[] = {
        {"arrow.clockwise", {0, -6}},
        {"clipboard", {0, -2}},
        {"chevron.left", {-3, 0}},
        {"gearshape", {0, 0}},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const QRect moved = inkOf(name, true);
        const QRect centred = inkOf(name, false);
        EXPECT_NEAR(moved.top() - centred.top(), c.shift.y(), 1) << c.name;
        EXPECT_NEAR(moved.left() - centred.left(), c.shift.x(), 1) << c.name;
    }
}
