/*
 * Drives the scan service with a scripted screen capture in place of the real one, so a test
 * decides when and how a capture ends. The service reports later through the event loop, which is
 * why the tests wait for an outcome instead of reading it right after the answer. The clipboard
 * test needs no waiting, as that scan returns its outcome directly.
 */
#include "shell/ShellQrScanService.hpp"

#include "platform/testing/ScriptedScreenCapture.hpp"
#include "shell/QrScanner.hpp"
#include "support/app/QrImages.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using Kind = QrScanOutcome::Kind;
using Status = ScreenCaptureResult::Status;

const std::string uri = "otpauth://totp/Acme:alice?secret=JBFHX9CSUMMI2IFV&issuer=Acme";

class ShellQrScanServiceTest : public ::testing::Test {
protected:
    ShellQrScanServiceTest() {
        // The service takes ownership, so a plain pointer is kept for scripting; it is valid as
        // long as the service lives. The permission callback reads granted at the time of the
        // call, so a test can change it after construction.
        auto owned = std::make_unique<testing::ScriptedScreenCapture>();
        capture = owned.get();
        service =
            std::make_unique<ShellQrScanService>(std::move(owned), [this] { return granted; });
    }

    void scan(QObject* context) {
        service->scanScreenRegion(context, [this](QrScanOutcome result) {
            ++completions;
            outcome = std::move(result);
        });
    }

    // Runs the event loop until the callback has stored a result, for at most 20 s. An outcome
    // left from an earlier scan would end the wait at once.
    bool waitForOutcome() {
        return QTest::qWaitFor([this] { return outcome.has_value(); }, 20000);
    }

    // Declared before the service, so it outlives the callback that refers to it.
    bool granted = true;
    testing::ScriptedScreenCapture* capture = nullptr;
    std::unique_ptr<ShellQrScanService> service;
    QObject context;
    std::optional<QrScanOutcome> outcome;
    int completions = 0;
};

TEST_F(ShellQrScanServiceTest, TurnsEachCaptureResultIntoItsOutcomeOnTheGuiThread) {
    QImage screen = testing::lightPage({800, 600});
    testing::paintCode(screen, testing::qrImage(uri, 4), {100, 100});
    const QImage empty = testing::lightPage({80, 60});
    // A null image pointer becomes a null QImage in the answer; with Status::captured that means
    // no code was found, not a failure.
    const struct {
        const char* name;
        Status status;
        const QImage* image;
        Kind kind;
        std::string failureText;
    } cases[] = {
        {"a region with a code", Status::captured, &screen, Kind::items, ""},
        {"a region without a code", Status::captured, &empty, Kind::noQRFound, ""},
        {"a capture that was no image", Status::captured, nullptr, Kind::noQRFound, ""},
        {"cancelled", Status::cancelled, nullptr, Kind::cancelled, ""},
        {"unreadable", Status::unreadable, nullptr, Kind::failed, QrScanner::unreadableCaptureText},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        outcome.reset();
        scan(&context);
        ASSERT_TRUE(capture->answer(
            {testCase.status, testCase.image != nullptr ? *testCase.image : QImage()}));
        EXPECT_FALSE(outcome.has_value()) << "delivered later, from the event loop";
        ASSERT_TRUE(waitForOutcome());
        EXPECT_EQ(outcome->kind, testCase.kind);
        EXPECT_EQ(outcome->failureText, testCase.failureText);
    }
    // One completion for each of the five cases; a callback run twice would go unnoticed by the
    // checks in the loop.
    EXPECT_EQ(completions, 5);
}

TEST_F(ShellQrScanServiceTest, WithoutPermissionNoCaptureStarts) {
    granted = false;
    EXPECT_FALSE(service->hasScreenCapturePermission());
    scan(&context);
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(outcome->kind, Kind::permissionRequired);
    // The refusal must come before any request reaches the capture.
    EXPECT_EQ(capture->pendingRequests(), 0u);
}

TEST_F(ShellQrScanServiceTest, ACallerThatIsGoneHearsNothing) {
    auto caller = std::make_unique<QObject>();
    scan(caller.get());
    QImage screen = testing::lightPage({400, 400});
    testing::paintCode(screen, testing::qrImage(uri, 4), {50, 50});
    ASSERT_TRUE(capture->answer({Status::captured, screen}));
    caller.reset(); // while the codes are being read
    // Gives a late result time to arrive, since the event loop runs during the wait.
    QTest::qWait(300);
    EXPECT_EQ(completions, 0);
}

TEST_F(ShellQrScanServiceTest, ScansTheApplicationsClipboard) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(uri));
    const QrScanOutcome fromText = service->scanClipboard();
    ASSERT_EQ(fromText.kind, Kind::items);
    EXPECT_EQ(fromText.items.at(0).issuer, "Acme");

    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(service->scanClipboard().kind, Kind::noQRFound);
}

} // namespace
} // namespace tovrin
