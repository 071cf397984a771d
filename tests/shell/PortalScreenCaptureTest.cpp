/*
 * Takes captures through the real portal client from a fake screenshot service on the same session
 * bus. The fake runs on a thread and connection of its own, returns a request path at once and
 * sends the Response signal from that path 50 ms later. A test sets the fake's answer first, then
 * calls capture(), which runs the event loop until the callback has delivered a result. The
 * screenshots are real image files in a temporary folder, so reading and deleting them is tested
 * too.
 */
#include "platform/PortalScreenCapture.hpp"

#include "support/app/QrImages.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using Status = ScreenCaptureResult::Status;

// The desktop portal's screenshot service as a desktop runs it, on a
// connection of its own: answers a request on the object the request's
// token names, the way portals since version 0.9 do, or, like older
// portals, on an object of its own choosing.
class FakeScreenshotPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
    Q_PROPERTY(uint version READ version)

public:
    explicit FakeScreenshotPortal(QDBusConnection bus) : bus_(std::move(bus)) {}

    uint version() const { return 2; }

    // The answer to the next request. It is read when the Response is sent, not when the call
    // comes in, so a test must leave it alone until capture() has returned.
    uint response = 0;
    QString uri;
    bool choosesItsOwnPath = false;
    QVariantMap lastOptions;

public slots:
    // Qt fills in the trailing QDBusMessage itself; it is not part of the method's signature on
    // the bus and serves here to learn the sender.
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options,
                               const QDBusMessage& message) {
        lastOptions = options;
        // For a sender ":1.42" and the token "t" the path ends in request/1_42/t.
        QString sender = message.service().mid(1).replace('.', '_');
        const QString path = choosesItsOwnPath
                                 ? QStringLiteral("/org/freedesktop/portal/desktop/request/old/7")
                                 : "/org/freedesktop/portal/desktop/request/" + sender + '/' +
                                       options.value("handle_token").toString();
        // The user picks the region a moment after the call has returned.
        QTimer::singleShot(50, this, [this, path] {
            QDBusMessage signal =
                QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
            QVariantMap results;
            // Without a uri the results are empty, even when the response says success.
            if (!uri.isEmpty()) {
                results.insert("uri", uri);
            }
            signal << response << results;
            bus_.send(signal);
        });
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection bus_;
};

class PortalScreenCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    }

    // Called by the tests that want a portal; the others find the service name without an owner.
    void startPortal() {
        portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-portal");
        portal = std::make_unique<FakeScreenshotPortal>(portalBus);
        // On a thread of its own, so that a blocking call of the code under
        // test can be answered while the test's thread waits.
        portalThread.start();
        // Moved before it is registered, so that even the first call is handled on the portal's
        // thread.
        portal->moveToThread(&portalThread);
        ASSERT_TRUE(portalBus.registerObject("/org/freedesktop/portal/desktop", portal.get(),
                                             QDBusConnection::ExportAllSlots |
                                                 QDBusConnection::ExportAllProperties));
        // The name is taken last, when the object behind it can already answer.
        ASSERT_TRUE(portalBus.registerService("org.freedesktop.portal.Desktop"));
    }

    void TearDown() override {
        // There is nothing to undo in a test that started no portal.
        if (portal) {
            portalBus.unregisterService("org.freedesktop.portal.Desktop");
            portalBus.unregisterObject("/org/freedesktop/portal/desktop");
            // Drops the connection's name, so that the next test's connectToBus() opens a new
            // connection and does not get this one back.
            QDBusConnection::disconnectFromBus("fake-portal");
            portalThread.quit();
            // The thread must have ended before the members are destroyed: destroying a running
            // QThread ends the program.
            portalThread.wait();
        }
    }

    // Turns the callback into a return value. The PortalScreenCapture is local and lives through
    // the wait, so the answer still finds it.
    ScreenCaptureResult capture() {
        PortalScreenCapture capture;
        std::optional<ScreenCaptureResult> result;
        capture.captureRegion([&](ScreenCaptureResult answer) { result = std::move(answer); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
        // After a timeout the test has already failed; the cancelled result merely gives the
        // caller something to return.
        return result.value_or(ScreenCaptureResult{Status::cancelled, QImage()});
    }

    // Writes the file anew on each call, because a successful capture deletes it.
    QString screenshot() {
        const QString path = folder.filePath("Screenshot.png");
        EXPECT_TRUE(testing::qrImage("hello", 4).save(path));
        return path;
    }

    QTemporaryDir folder;
    // QDBusConnection has no default constructor, so an unconnected one holds the place until
    // startPortal().
    QDBusConnection portalBus{QString()};
    QThread portalThread;
    std::unique_ptr<FakeScreenshotPortal> portal;
};

TEST_F(PortalScreenCaptureTest, ReadsThePortalsFileAndDeletesIt) {
    startPortal();
    EXPECT_TRUE(PortalScreenCapture::isAvailable());
    const QString path = screenshot();
    portal->uri = QUrl::fromLocalFile(path).toString();

    const ScreenCaptureResult result = capture();

    EXPECT_EQ(result.status, Status::captured);
    // The size is compared with a freshly made image, which shows that the file was decoded before
    // it was deleted.
    EXPECT_EQ(result.image.size(), testing::qrImage("hello", 4).size());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(portal->lastOptions.value("interactive"), true);
}

// The answer comes from a path that the token does not give away, so the client has to listen on
// the path the call returned.
TEST_F(PortalScreenCaptureTest, AnOlderPortalAnswersOnAPathOfItsOwn) {
    startPortal();
    portal->choosesItsOwnPath = true;
    portal->uri = QUrl::fromLocalFile(screenshot()).toString();

    EXPECT_EQ(capture().status, Status::captured);
}

TEST_F(PortalScreenCaptureTest, EveryOtherAnswerIsACancellationOrAnUnreadableCapture) {
    startPortal();
    // A cancelled request counts as cancelled even if it names a good file. A missing file is a
    // cancellation too, while something that exists but is no image, such as the folder, is
    // unreadable.
    const struct {
        const char* name;
        uint response;
        // A function, so that the screenshot is written just before its own case runs and not
        // while the table is built.
        std::function<QString()> uri;
        Status expected;
    } cases[] = {
        {"the user cancelled", 1, [this] { return QUrl::fromLocalFile(screenshot()).toString(); },
         Status::cancelled},
        {"the portal failed", 2, [] { return QString(); }, Status::cancelled},
        {"no file named", 0, [] { return QString(); }, Status::cancelled},
        {"a file that is not there", 0,
         [this] { return QUrl::fromLocalFile(folder.filePath("gone.png")).toString(); },
         Status::cancelled},
        {"not a local file", 0, [] { return QStringLiteral("https://example.com/a.png"); },
         Status::cancelled},
        {"a folder", 0, [this] { return QUrl::fromLocalFile(folder.path()).toString(); },
         Status::unreadable},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        portal->response = testCase.response;
        portal->uri = testCase.uri();
        EXPECT_EQ(capture().status, testCase.expected);
    }
}

TEST_F(PortalScreenCaptureTest, WithoutAPortalThereIsNothingToCapture) {
    EXPECT_FALSE(PortalScreenCapture::isAvailable());
    // The callback must come even without a service, or the caller would wait for ever.
    EXPECT_EQ(capture().status, Status::cancelled);
}

} // namespace
} // namespace tovrin

#include "PortalScreenCaptureTest.moc"
