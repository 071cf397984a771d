/*
 * Exercises the notifier against a NotificationServer that each test starts or leaves out, so the
 * bus conditions are under the test's control. Availability and permission are learned through the
 * event loop, so checks wait for a state before asserting on it. A posted notification travels
 * over the bus into the server's received list, where its fields are compared.
 */
#include "platform/DBusUserNotifier.hpp"

#include "support/EventLoopWait.hpp"
#include "support/NotificationServer.hpp"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace tovrin {
namespace {

using testing::NotificationServer;
using testing::ReceivedNotification;
using testing::waitUntil;

class DBusUserNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a bus.
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run inside dbus-run-session";
    }

    // Turns the callback into a return value by running the event loop until it fires. If it never
    // does, the result is nullopt, which equals neither true nor false, so both kinds of EXPECT_EQ
    // in the callers fail.
    std::optional<bool> authorize(DBusUserNotifier& notifier) {
        std::optional<bool> answer;
        notifier.requestAuthorization([&answer](bool granted) { answer = granted; });
        waitUntil([&] { return answer.has_value(); });
        return answer;
    }
};

TEST_F(DBusUserNotifierTest, PostsTransientNotificationWithEscapedBody) {
    NotificationServer server;
    ASSERT_TRUE(server.start());
    DBusUserNotifier notifier;
    ASSERT_TRUE(waitUntil([&] { return notifier.isAvailable(); }));
    EXPECT_EQ(authorize(notifier), true);

    notifier.post({.title = "GitHub 验证码：482913 <b>", .body = "Sign in & verify <now> a>b"});
    ASSERT_TRUE(waitUntil([&] { return !server.received.empty(); }));
    const ReceivedNotification& received = server.received.front();
    EXPECT_EQ(received.appName, QStringLiteral("Tovrin"));
    // The summary is plain text for every server; only the body is markup.
    EXPECT_EQ(received.summary, QStringLiteral("GitHub 验证码：482913 <b>"));
    // Each special character is escaped exactly once: "<now>" becomes "&lt;now&gt;", not
    // "&amp;lt;now&amp;gt;".
    EXPECT_EQ(received.body, QStringLiteral("Sign in &amp; verify &lt;now&gt; a&gt;b"));
    EXPECT_EQ(received.hints.value(QStringLiteral("transient")), QVariant(true));
    EXPECT_EQ(received.hints.value(QStringLiteral("sound-name")),
              QVariant(QStringLiteral("message-new-instant")));
    // In the notification protocol, -1 leaves the expiry time to the server.
    EXPECT_EQ(received.expireTimeout, -1);
}

TEST_F(DBusUserNotifierTest, FollowsTheServerComingAndGoing) {
    DBusUserNotifier notifier;
    // Let the first look at the bus finish before judging it.
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(notifier.isAvailable());
    EXPECT_EQ(authorize(notifier), false);

    {
        // The inner scope matters: the server's destruction at its end is what the last wait
        // observes.
        NotificationServer server;
        ASSERT_TRUE(server.start());
        EXPECT_TRUE(waitUntil([&] { return notifier.isAvailable(); }));
        EXPECT_EQ(authorize(notifier), true);
    }
    EXPECT_TRUE(waitUntil([&] { return !notifier.isAvailable(); }));
}

TEST_F(DBusUserNotifierTest, NoBusMeansNoNotifications) {
    const QDBusConnection nowhere = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/tovrin-bus"), QStringLiteral("nowhere"));
    ASSERT_FALSE(nowhere.isConnected());
    DBusUserNotifier notifier(nowhere);
    EXPECT_FALSE(notifier.isAvailable());
    // The callback must still be called, with false; silence would give nullopt and fail here.
    EXPECT_EQ(authorize(notifier), false);
}

} // namespace
} // namespace tovrin
