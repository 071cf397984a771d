/*
 * Drives the card's controller with a fake clock, an availability the test can change and a
 * temporary runtime directory. A test shows the card, changes the availability or clicks a button,
 * then advances the clock so that the controller's polls and delayed steps fall due. Two counters
 * tell which callback ran, and the resume marker is looked up on disk. The card is a real window,
 * so the tests need a running QGuiApplication with a primary screen.
 */
#include "shell/PermissionDragHelper/PermissionDragHelperController.hpp"

#include "shell/PermissionDragHelper/HoverCircleCloseButton.hpp"
#include "shell/PermissionDragHelper/PermissionDragHelperPanel.hpp"
#include "shell/PermissionDragHelper/PermissionDragHelperView.hpp"
#include "shell/ScreenRecordingRelaunchGuard.hpp"
#include "support/app/FakeTime.hpp"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tovrin {
namespace {

using Availability = ScreenCaptureAccess::Availability;
using std::chrono::milliseconds;

class PermissionDragHelperControllerTest : public ::testing::Test {
protected:
    // Each test has a fixture and so a directory of its own; a marker left by one test is not seen
    // by the next.
    void SetUp() override { ::setenv("XDG_RUNTIME_DIR", runtime.path().toUtf8().constData(), 1); }

    void show(bool reset = true) {
        controller.show(
            false, reset, [this] { ++grantedCalls; }, [this] { ++clipboardCalls; });
    }

    bool markerPresent() const {
        return QFile::exists(QString::fromStdString(
            ScreenRecordingRelaunchGuard::resumeMarkerPath(::getuid())->string()));
    }

    QTemporaryDir runtime;
    testing::FakeTime time;
    Availability availability = Availability::noScreenshotPortal;
    ScreenRecordingRelaunchGuard guard{[this] { return time.now(); }};
    // The controller is given pointers to time and guard, and its lambdas read availability
    // through this. It is declared after them, so it is built last of these and destroyed first.
    PermissionDragHelperController controller{{[this] { return availability; }, &time,
                                               [this] { return time.now(); }, &guard, ::getuid()}};
    int grantedCalls = 0;
    int clipboardCalls = 0;
};

TEST_F(PermissionDragHelperControllerTest, SaysWhyCaptureIsUnavailableAndOffersTheClipboard) {
    EXPECT_FALSE(controller.isVisible());
    show();

    ASSERT_TRUE(controller.isVisible());
    const PermissionDragHelperView* view = controller.view();
    EXPECT_EQ(view->instructionLabel()->text(), "无法截取屏幕");
    EXPECT_EQ(view->clipboardButton()->title(), "从剪贴板识别");
    EXPECT_TRUE(view->reasonLabel()->text().contains("xdg-desktop-portal"));

    // Centred low on the screen once it has risen into place.
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    // The fade is waited for in real time; the fake clock stands still here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.panel()->windowOpacity() == 1.0; }, 20000));
    const QRect frame = controller.panel()->geometry();
    EXPECT_EQ(frame.size(), PermissionDragHelperView::panelSize);
    EXPECT_NEAR(frame.center().x(), visible.center().x(), 1);
    // The window is placed so that 22 % of the free height, less 20, lies below it: 176 - 20 = 156
    // on a free area 800 high.
    EXPECT_NEAR(visible.bottom() - frame.bottom(), visible.height() * 0.22 - 20, 1);

    // Showing again without closing first relabels the card; the first argument picks English.
    controller.show(true, false, {}, {});
    EXPECT_EQ(controller.view()->clipboardButton()->title(), "From Clipboard");
    EXPECT_EQ(controller.view()->instructionLabel()->text(), "Screen capture unavailable");
}

TEST_F(PermissionDragHelperControllerTest, TheClipboardButtonClosesTheCardAndScans) {
    show();
    HoverPillActionButton* button = controller.view()->clipboardButton();
    // Released outside the button: no click.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, 4));
    EXPECT_EQ(clipboardCalls, 0);
    EXPECT_FALSE(button->isPressed());

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(clipboardCalls, 1);
    EXPECT_TRUE(controller.isVisible()) << "still fading out";
    // The click runs the callback at once, but the card counts as visible until its 160 ms fade
    // has run on the fake clock.
    time.advance(milliseconds(160));
    EXPECT_FALSE(controller.isVisible());
    time.advance(milliseconds(1000));
    EXPECT_EQ(grantedCalls, 0);
}

TEST_F(PermissionDragHelperControllerTest, CaptureBecomingPossibleResumesTheScanOnce) {
    show();
    time.advance(milliseconds(700));
    EXPECT_EQ(grantedCalls, 0);

    availability = Availability::granted;
    // One step of 350 ms is long enough to contain a poll that sees the change.
    time.advance(milliseconds(350));
    EXPECT_EQ(grantedCalls, 1);
    time.advance(milliseconds(1000));
    EXPECT_EQ(grantedCalls, 1);
    EXPECT_FALSE(controller.isVisible());
    // No poll may go on after the card has closed, or the scan could be resumed again.
    EXPECT_EQ(time.activeTimerCount(), 0u);
}

TEST_F(PermissionDragHelperControllerTest, ShownWhileCaptureWorksItWaitsForTheUser) {
    availability = Availability::granted;
    show();
    EXPECT_TRUE(controller.startedWithPermissionGranted());
    EXPECT_FALSE(markerPresent());
    time.advance(milliseconds(5000));
    EXPECT_TRUE(controller.isVisible());
    EXPECT_EQ(grantedCalls, 0);

    QTest::mouseClick(controller.view()->closeButton(), Qt::LeftButton);
    time.advance(milliseconds(160));
    EXPECT_FALSE(controller.isVisible());
}

TEST_F(PermissionDragHelperControllerTest, OnlyTheNewestResetClearsTheResumeMarker) {
    show();
    EXPECT_TRUE(markerPresent());
    time.advance(milliseconds(1000));
    show();
    // This is 1600 ms after the first show but only 600 ms after the second, whose marker must
    // survive. The next step reaches 1500 ms after the second, when its own clean-up has run.
    time.advance(milliseconds(600)); // the first reset's clean-up is due
    EXPECT_TRUE(markerPresent());
    time.advance(milliseconds(900));
    EXPECT_FALSE(markerPresent());

    show(false);
    EXPECT_FALSE(markerPresent()) << "no reset asked for";
}

TEST_F(PermissionDragHelperControllerTest, ACardHiddenBySomeoneElseIsClosedByThePoll) {
    show();
    // The panel is hidden behind the controller's back, so only a poll can notice it.
    controller.panel()->hide();
    time.advance(milliseconds(350));
    availability = Availability::granted;
    time.advance(milliseconds(1200));
    EXPECT_EQ(grantedCalls, 0) << "callbacks were dropped with the close";
    EXPECT_EQ(time.activeTimerCount(), 0u);
}

} // namespace
} // namespace tovrin
