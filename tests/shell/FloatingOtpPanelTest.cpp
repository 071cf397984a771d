#include "shell/FloatingOtpPanel.hpp"

#include "platform/testing/ScriptedGlobalClickMonitor.hpp"
#include "shell/PanelGeometry.hpp"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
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
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

class FloatingOtpPanelTest : public ::testing::Test {
protected:
    FloatingOtpPanelTest() {
        auto monitor = std::make_unique<testing::ScriptedGlobalClickMonitor>();
        clicks = monitor.get();
        content = new ContentProbe;
        content->setFocusPolicy(Qt::StrongFocus);
        panel = std::make_unique<FloatingOtpPanel>(content, panelCardSize, std::move(monitor),
                                                   [this] { return now; });
        panel->onDismiss = [this] { ++dismissals; };
    }

    void showAt(std::optional<QRect> anchor = QRect(600, 0, 22, 22)) {
        panel->show(anchor, panelCardSize);
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
        content->setFocus();
    }

    double now = 100;
    int dismissals = 0;
    testing::ScriptedGlobalClickMonitor* clicks;
    ContentProbe* content;
    std::unique_ptr<FloatingOtpPanel> panel;
};

TEST_F(FloatingOtpPanelTest, ShowsTheCardUnderTheAnchorAndWatchesOnlyWhileShown) {
    EXPECT_FALSE(clicks->isRunning());
    showAt(QRect(300, 1, 22, 22));
    EXPECT_TRUE(panel->isActivelyShown());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->size(), QSize(416, 480));
    EXPECT_EQ(content->geometry(), panel->rect());
    EXPECT_EQ(panel->cardRectInWindow(), QRect(24, 6, 368, 444));
    // Centred under the anchor, 4 below it.
    EXPECT_EQ(panel->cardRectOnScreen().topLeft(), QPoint(311 - 184, 27));
    EXPECT_TRUE(clicks->isRunning());

    panel->dismiss();
    panel->dismiss();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(clicks->isRunning());
    EXPECT_EQ(dismissals, 1);
}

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
    QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {},
                      panel->cardRectInWindow().center());
    EXPECT_TRUE(panel->isActivelyShown());
    EXPECT_EQ(content->presses, 1);

    QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(panel->isActivelyShown());
    EXPECT_EQ(content->presses, 1);
}

TEST_F(FloatingOtpPanelTest, AClickElsewhereDismissesOnlyAfterTheGraceAndOffTheTrayIcon) {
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
    now += 5;
    QTest::keyClick(content, Qt::Key_Escape);
    QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {}, QPoint(4, 4));
    QCursor::setPos(QPoint(1200, 790));
    clicks->click();
    panel->handle(PanelTrigger::otherApplicationActivated, QPoint(1200, 790));
    EXPECT_TRUE(panel->isActivelyShown());
    EXPECT_EQ(keys, 0);

    panel->dismiss();
    EXPECT_FALSE(panel->isActivelyShown());
    EXPECT_TRUE(panel->suppressAutoDismiss());
}

TEST_F(FloatingOtpPanelTest, ShowingAgainMovesTheShownPanel) {
    showAt(QRect(100, 0, 22, 22));
    const QRect first = panel->geometry();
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
    panel->prewarm();
    EXPECT_TRUE(panel->isVisible());
}

} // namespace
} // namespace tovrin
