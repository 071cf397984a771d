/*
 * Drives a real panel window through showing, dismissal, key and mouse routing, its entrance and
 * the loss of the compositor. Time, clicks elsewhere and the compositor are scripted: the
 * fixture's clock only moves when a test changes it, and the click monitor and compositor watch
 * are handed to the panel while the test keeps a way to trigger them. Key and card clicks need a
 * window on the screen, so the tests wait for it to be active or exposed before they send input.
 * Two helpers render the panel and count half-transparent pixels for the compositor test.
 */
#include "shell/FloatingOtpPanel.hpp"

#include "DesignSystem/PanelBackdrop.hpp"
#include "platform/testing/ScriptedCompositorWatch.hpp"
#include "platform/testing/ScriptedGlobalClickMonitor.hpp"
#include "shell/PanelGeometry.hpp"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

// Counts the presses that reach it, so that a test sees which ones the panel
// kept for itself.
class ContentProbe : public QWidget {
public:
    int presses = 0;
    int keys = 0;

protected:
    // Nothing calls ignore(), so the event stays accepted and Qt does not pass the press on to the
    // parent widget. The same holds for keys below.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

class FloatingOtpPanelTest : public ::testing::Test {
protected:
    FloatingOtpPanelTest() {
        auto monitor = std::make_unique<testing::ScriptedGlobalClickMonitor>();
        // The panel takes ownership of the monitor; this plain pointer is only for scripting it
        // and must not be used once the panel is gone.
        clicks = monitor.get();
        content = new ContentProbe;
        content->setFocusPolicy(Qt::StrongFocus);
        panel = std::make_unique<FloatingOtpPanel>(content, panelCardSize, std::move(monitor),
                                                   [this] { return now; });
        panel->onDismiss = [this] { ++dismissals; };
    }

    void showAt(std::optional<QRect> anchor = QRect(600, 0, 22, 22)) {
        panel->show(anchor, panelCardSize);
        // Keyboard focus only takes effect in the active window, so the content is focused after
        // the wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
        content->setFocus();
    }

    double now = 100;
    int dismissals = 0;
    testing::ScriptedGlobalClickMonitor* clicks;
    ContentProbe* content;
    // Declared last and so destroyed first, while the clock value and the dismissal counter that
    // its callbacks use still exist.
    std::unique_ptr<FloatingOtpPanel> panel;
};

TEST_F(FloatingOtpPanelTest, ShowsTheCardUnderTheAnchorAndWatchesOnlyWhileShown) {
    EXPECT_FALSE(clicks->isRunning());
    showAt(QRect(300, 1, 22, 22));
    EXPECT_TRUE(panel->isActivelyShown());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->size(), QSize(416, 480));
    EXPECT_EQ(content->geometry(), panel->rect());
    // The card leaves margins of 24 at the left and, as 416 - 24 - 368, 24 at the right; 6 above
    // and, as 480 - 6 - 444, 30 below.
    EXPECT_EQ(panel->cardRectInWindow(), QRect(24, 6, 368, 444));
    // Centred under the anchor, 4 below it.
    EXPECT_EQ(panel->cardRectOnScreen().topLeft(), QPoint(311 - 184, 27));
    EXPECT_TRUE(clicks->isRunning());

    panel->dismiss();
    // The second call finds the panel already closed and must not report another dismissal.
    panel->dismiss();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(clicks->isRunning());
    EXPECT_EQ(dismissals, 1);
}

// With a handler set, Escape runs it, the panel stays open and the content never sees the key.
// Once the handler is cleared, the same key closes the panel.
TEST_F(FloatingOtpPanelTest, EscapeGoesToItsHandlerOrDismisses) {
    int escapes = 0;
    panel->onEscapePressed = [&] { ++escapes; };
    showAt();
    QTest::keyClick(content, Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(content->keys, 0);
    EXPECT_TRUE(panel->isActivelyShown());

    panel->onEscapePressed = {};
    QTest::keyClick(content, Qt::Key_Escape);
    EXPECT_FALSE(panel->isActivelyShown());
}

TEST_F(FloatingOtpPanelTest, KeysGoToTheKeyHandlerFirstAndOnToTheFieldWhenUnused) {
    std::vector<int> seen;
    panel->onKeyDown = [&](QKeyEvent& event) {
        seen.push_back(event.key());
        // True means the key is used up: Escape then neither closes the panel nor reaches the
        // content. False lets A travel on, so the content counts one key.
        return event.key() == Qt::Key_Escape;
    };
    showAt();
    QTest::keyClick(content, Qt::Key_Escape);
    QTest::keyClick(content, Qt::Key_A);
    EXPECT_EQ(seen, (std::vector<int>{Qt::Key_Escape, Qt::Key_A}));
    EXPECT_TRUE(panel->isActivelyShown());
    EXPECT_EQ(content->keys, 1);
}

TEST_F(FloatingOtpPanelTest, AClickInTheMarginDismissesAndNeverReachesTheCard) {
    showAt();
    // The click goes to the native window, not to a widget, so that Qt itself finds what lies
    // under the point and the panel's own routing is tested.
    QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {},
                      panel->cardRectInWindow().center());
    EXPECT_TRUE(panel->isActivelyShown());
    EXPECT_EQ(content->presses, 1);

    // The card starts at (24, 6), so (4, 4) lies in the margin, inside the window.
    QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(panel->isActivelyShown());
    EXPECT_EQ(content->presses, 1);
}

// The monitor's click carries no position, so each step places the cursor first. At 0.05 seconds
// the grace keeps the panel open; at 0.15 the grace is over, but the callback exempts the icon;
// the last click, at the same time but off the icon, closes it.
TEST_F(FloatingOtpPanelTest, AClickElsewhereDismissesOnlyAfterTheGraceAndOffTheTrayIcon) {
    // Away from the anchor at (600, 0), so that only the callback can be what exempts this place.
    QRect trayIcon(1000, 700, 22, 22);
    panel->shouldIgnoreOutsideClick = [&](QPoint point) { return trayIcon.contains(point); };
    showAt(QRect(600, 0, 22, 22));

    QCursor::setPos(QPoint(1200, 790));
    now += 0.05;
    clicks->click();
    EXPECT_TRUE(panel->isActivelyShown());

    now += 0.1;
    QCursor::setPos(trayIcon.center());
    clicks->click();
    EXPECT_TRUE(panel->isActivelyShown());

    QCursor::setPos(QPoint(1200, 790));
    clicks->click();
    EXPECT_FALSE(panel->isActivelyShown());
}

TEST_F(FloatingOtpPanelTest, WhileSuppressedOnlyAnExplicitDismissCloses) {
    int keys = 0;
    panel->onKeyDown = [&](QKeyEvent&) { return ++keys > 0; };
    showAt();
    panel->setSuppressAutoDismiss(true);
    // Well past the grace, so that only the suppression can be what keeps the panel open.
    now += 5;
    QTest::keyClick(content, Qt::Key_Escape);
    QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {}, QPoint(4, 4));
    QCursor::setPos(QPoint(1200, 790));
    clicks->click();
    panel->handle(PanelTrigger::otherApplicationActivated, QPoint(1200, 790));
    EXPECT_TRUE(panel->isActivelyShown());
    // The key handler is passed over too while dismissal is suppressed.
    EXPECT_EQ(keys, 0);

    panel->dismiss();
    EXPECT_FALSE(panel->isActivelyShown());
    // Closing does not reset the suppression; whoever set it has to clear it.
    EXPECT_TRUE(panel->suppressAutoDismiss());
}

// The window comes in from a little above its place, fading in; the content
// paints as it rests, never through an offscreen image. The card's place is
// where it comes to rest all along, for the dismissal rules, and a dismissal
// mid-way leaves the window there too.
TEST_F(FloatingOtpPanelTest, TheEntranceMovesAndFadesTheWindowIntoPlace) {
    // The card centred under the anchor, 4 below it; the window round it.
    const QPoint card(311 - 184, 27);
    // The window's corner lies a margin of (24, 6) before the card's: (127, 27) becomes (103, 21).
    const QPoint resting = card - QPoint(24, 6);
    const int lift = int(FloatingOtpPanel::entranceStartLift);
    for (const bool dismissMidway : {false, true}) {
        SCOPED_TRACE(dismissMidway ? "dismissed mid-way" : "played to its end");
        // Shown directly and not through showAt, whose wait for activation would let the entrance
        // run on before its first position is checked.
        panel->show(QRect(300, 1, 22, 22), panelCardSize);
        ASSERT_TRUE(panel->isEntering());
        EXPECT_EQ(panel->pos(), resting - QPoint(0, lift));
        EXPECT_EQ(panel->windowOpacity(), 0);
        EXPECT_EQ(panel->cardRectOnScreen().topLeft(), card);
        EXPECT_EQ(content->graphicsEffect(), nullptr);
        if (dismissMidway) {
            panel->dismiss();
        } else {
            // The 5000 milliseconds are a limit for the wait, not the length of the entrance.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isEntering(); }, 5000));
        }
        EXPECT_FALSE(panel->isEntering());
        EXPECT_EQ(panel->pos(), resting);
        EXPECT_EQ(panel->windowOpacity(), 1);
        panel->dismiss();
    }
}

TEST_F(FloatingOtpPanelTest, ShowingAgainMovesTheShownPanel) {
    showAt(QRect(100, 0, 22, 22));
    const QRect first = panel->geometry();
    // No dismissal comes between the two calls: the open panel moves to the new anchor, and
    // onDismiss stays silent.
    showAt(QRect(900, 0, 22, 22));
    EXPECT_NE(panel->geometry(), first);
    EXPECT_TRUE(panel->isActivelyShown());
    EXPECT_EQ(dismissals, 0);
}

TEST_F(FloatingOtpPanelTest, PrewarmShowsNothing) {
    panel->prewarm();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->isActivelyShown());
    showAt();
    // On an open panel, prewarming must not hide it.
    panel->prewarm();
    EXPECT_TRUE(panel->isVisible());
}

// What the panel window puts on the screen: its rendering, with the pixels
// outside its shape (where the window system shows what lies behind)
// cleared.
QImage onScreen(FloatingOtpPanel& panel) {
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; cleared first, whatever the panel leaves unpainted
    // reads as alpha 0.
    image.fill(Qt::transparent);
    panel.render(&image);
    // An empty mask means that no shape is set and the whole window shows. Subtracting it would
    // leave the full rectangle and wipe the image.
    if (!panel.mask().isEmpty()) {
        QPainter painter(&image);
        // In the default mode, painting with a transparent colour would change nothing; Clear sets
        // the pixels to zero.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setClipRegion(QRegion(panel.rect()).subtracted(panel.mask()));
        painter.fillRect(panel.rect(), Qt::transparent);
    }
    return image;
}

// Pixels that are neither solid nor outside the window: without a
// compositor these paint black. The antialiased rims of the rounded corners
// (a continuous corner bends over up to twice its radius) are left out: a
// window shape has no partial pixels.
int translucentPixels(const QImage& image, int corner = 0) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool nearX = x < corner || x >= image.width() - corner;
            const bool nearY = y < corner || y >= image.height() - corner;
            // Both must hold, so only the four corner squares are skipped and the edges between
            // them still count. With a corner of 0 no pixel is skipped.
            if (nearX && nearY) {
                continue;
            }
            const int alpha = qAlpha(image.pixel(x, y));
            // Alpha from 240 up passes as solid and 0 as outside.
            count += alpha > 0 && alpha < 240 ? 1 : 0;
        }
    }
    return count;
}

// Without a compositing manager the window is the card, in the card's
// place; it follows the compositor as it comes and goes, also while shown.
TEST(FloatingOtpPanelCompositorTest, WithoutACompositorTheWindowIsTheCardItself) {
    auto watch = std::make_unique<testing::ScriptedCompositorWatch>(false);
    // Taken before the watch is moved into the panel, so that the steps can still switch the
    // compositor.
    testing::ScriptedCompositorWatch& compositor = *watch;
    auto* backdrop = new PanelBackdrop;
    backdrop->setCardMargins(panelCardInsets);
    FloatingOtpPanel panel(backdrop, panelCardSize,
                           std::make_unique<testing::ScriptedGlobalClickMonitor>(), {},
                           std::move(watch));
    panel.show(QRect(300, 1, 22, 22), panelCardSize);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isEntering(); }, 5000));
    const QRect card(311 - 184, 27, 368, 444);

    const struct Step {
        const char* name;
        bool compositing;
        QSize window;
    } steps[] = {
        {"no compositor at start", false, panelCardSize},
        {"a compositor starts", true, QSize(416, 480)},
        {"it stops again", false, panelCardSize},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Switched while the panel is open: the window changes between 416 by 480 and the bare
        // card, yet the card stays at the same place on the screen.
        compositor.set(step.compositing);
        EXPECT_EQ(panel.isCardOnly(), !step.compositing);
        EXPECT_EQ(panel.cardRectOnScreen(), card);
        EXPECT_EQ(panel.size(), step.window);
        // The card as the backdrop paints it, moved from the backdrop's coordinates to the
        // window's, must match the card the panel reckons with.
        EXPECT_EQ(backdrop->cardRect().translated(backdrop->pos()).toRect(),
                  panel.cardRectInWindow());

        const QImage image = onScreen(panel);
        if (step.compositing) {
            EXPECT_TRUE(panel.mask().isEmpty());
            EXPECT_GT(translucentPixels(image), 0) << "the shadow lies in the margin";
            continue;
        }
        EXPECT_EQ(translucentPixels(image, int(2 * PanelBackdrop::defaultCornerRadius)), 0);
        // The corners are cut, the edges between them kept.
        const QRect inside = panel.rect();
        for (const QPoint corner :
             {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()}) {
            EXPECT_FALSE(panel.mask().contains(corner)) << corner.x() << "," << corner.y();
        }
        for (const QPoint edge : {QPoint(inside.center().x(), 0), QPoint(0, inside.center().y()),
                                  QPoint(inside.right(), inside.center().y()),
                                  QPoint(inside.center().x(), inside.bottom())}) {
            EXPECT_TRUE(panel.mask().contains(edge)) << edge.x() << "," << edge.y();
            EXPECT_GE(qAlpha(image.pixel(edge)), 240) << edge.x() << "," << edge.y();
        }
    }

    // The next showing keeps the card's place rules.
    panel.dismiss();
    panel.show(QRect(300, 1, 22, 22), panelCardSize);
    EXPECT_EQ(panel.cardRectOnScreen(), card);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isEntering(); }, 5000));
    // The last step left the compositor off, so at rest the window's geometry is the card itself.
    EXPECT_EQ(panel.geometry(), card);
}

} // namespace
} // namespace tovrin
