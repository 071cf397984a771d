/*
 * Runs screen-region QR scans on a real X display: a second process shows a QR code, xdotool moves
 * the mouse or presses a key, and the result is read from the callback given to the scan service.
 * Each test starts the scan, waits until the selector windows are exposed, and sends its input
 * only then, since earlier input could miss them. The fixture keeps the other process, the image
 * it shows and the outcome that the callback fills in.
 */
#include "platform/X11ScreenCapture.hpp"

#include "platform/RegionSelectorWindow.hpp"
#include "platform/ScreenCaptureAccess.hpp"
#include "shell/ShellQrScanService.hpp"
#include "support/app/QrImages.hpp"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using Kind = QrScanOutcome::Kind;

// How long a wait for something that should happen may take on a loaded
// machine; each ends as soon as it does.
constexpr int patienceMs = 20000;

const std::string uri = "otpauth://totp/Screen:alice?secret=JBFHX9CSUMMI2IFV&issuer=Screen";

// Real input through the X server, as the user's mouse and keyboard give it.
void xdotool(const QStringList& arguments) {
    // A failed assertion leaves only this helper; the calling test goes on to its next step.
    ASSERT_EQ(QProcess::execute("xdotool", arguments), 0) << arguments.join(' ').toStdString();
}

class X11ScreenCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        const QString image = folder.filePath("code.png");
        ASSERT_TRUE(testing::qrImage(uri, 4).save(image));
        other.setProgram(QStringLiteral(TOVRIN_QR_WINDOW));
        other.setArguments({image, "500", "300"});
        other.start();
        // Without this wait a drag could be over before the code is on screen.
        ASSERT_TRUE(other.waitForReadyRead(patienceMs)) << "the other program showed nothing";
        ASSERT_EQ(other.readLine().trimmed(), "shown");
    }

    void TearDown() override {
        other.kill();
        // Waits for the process to end while the folder with its image still exists: folder is
        // declared first and so destroyed last.
        other.waitForFinished();
    }

    // Starts a scan through the store's interface and waits for the
    // selectors to be on screen.
    void startScan(ShellQrScanService& service, X11ScreenCapture& capture) {
        service.scanScreenRegion(&context, [this](QrScanOutcome result) { outcome = result; });
        // No event loop runs in between, so the selectors must exist as soon as the call returns.
        ASSERT_FALSE(capture.selectors().empty());
        for (RegionSelectorWindow* selector : capture.selectors()) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(selector, patienceMs));
        }
    }

    bool waitForOutcome() {
        return QTest::qWaitFor([this] { return outcome.has_value(); }, patienceMs);
    }

    QTemporaryDir folder;
    QProcess other;
    QObject context;
    std::optional<QrScanOutcome> outcome;
};

TEST_F(X11ScreenCaptureTest, FindsTheCodeThatAnotherWindowShowsInTheSelectedRegion) {
    ASSERT_EQ(ScreenCaptureAccess::method(), ScreenCaptureAccess::Method::x11Grab);
    EXPECT_TRUE(ScreenCaptureAccess::preflight());
    auto owned = std::make_unique<X11ScreenCapture>();
    // Moving the unique_ptr leaves the object at its address, so this reference still works after
    // the service has taken ownership.
    X11ScreenCapture& capture = *owned;
    ShellQrScanService service(std::move(owned), [] { return true; });

    startScan(service, capture);
    // A click is no selection: the selector stays.
    xdotool({"mousemove", "100", "100", "click", "1"});
    // Keeps the event loop running, so that an outcome wrongly caused by the click would have time
    // to arrive.
    QTest::qWait(200);
    EXPECT_FALSE(outcome.has_value());
    xdotool({"mousemove", "450", "250", "mousedown", "1", "mousemove", "700", "500", "mousemove",
             "800", "600", "mouseup", "1"});

    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(outcome->kind, Kind::items) << outcome->failureText;
    ASSERT_EQ(outcome->items.size(), 1u);
    EXPECT_EQ(outcome->items[0].issuer, "Screen");
    EXPECT_TRUE(capture.selectors().empty());
}

TEST_F(X11ScreenCaptureTest, ARegionBesideTheCodeFindsNothing) {
    auto owned = std::make_unique<X11ScreenCapture>();
    X11ScreenCapture& capture = *owned;
    ShellQrScanService service(std::move(owned), [] { return true; });

    startScan(service, capture);
    // Ends at 300, 200, short of the 500, 300 passed to the other program.
    xdotool({"mousemove", "20", "20", "mousedown", "1", "mousemove", "300", "200", "mouseup", "1"});

    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(outcome->kind, Kind::noQRFound);
}

TEST_F(X11ScreenCaptureTest, EscapeCancelsAndTakesTheSelectorAway) {
    auto owned = std::make_unique<X11ScreenCapture>();
    X11ScreenCapture& capture = *owned;
    ShellQrScanService service(std::move(owned), [] { return true; });

    startScan(service, capture);
    const QPointer<RegionSelectorWindow> selector = capture.selectors().front();
    xdotool({"key", "Escape"});

    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(outcome->kind, Kind::cancelled);
    EXPECT_TRUE(capture.selectors().empty());
    // Leaving the list is not enough: the QPointer turns null only when the window is destroyed,
    // which may take further turns of the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return selector.isNull(); }, patienceMs));
}

} // namespace
} // namespace tovrin
