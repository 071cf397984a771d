// Following the desktop's animation switch through a settings portal of the
// test's own on a private session bus (the test runs in dbus-run-session).

#include "platform/ReducedMotion.hpp"

#include "support/EventLoopWait.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <gtest/gtest.h>
#include <memory>

namespace tovrin {
namespace {

using testing::waitUntil;

// Shared by registration, removal and the signal's path, which must agree for a client to match
// them.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// Today's portal: ReadOne answers with the value itself.
class SettingsPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QVariant value;
    // Counts every ReadOne call, whatever key it asks for, so a test can tell both that a request
    // arrived and that none was repeated.
    int reads = 0;

public slots:
    QDBusVariant ReadOne(const QString& nameSpace, const QString& key) {
        ++reads;
        return QDBusVariant(answer(nameSpace, key));
    }

protected:
    // Not a slot, so ExportAllSlots keeps it off the bus.
    QVariant answer(const QString& nameSpace, const QString& key) const {
        if (nameSpace == QStringLiteral("org.gnome.desktop.interface") &&
            key == QStringLiteral("enable-animations")) {
            return value;
        }
        // A request for a wrong namespace or key gets a text, never the switch's value.
        return QStringLiteral("other");
    }
};

// The first version of the portal has only Read, whose answer wraps the
// value in a second variant.
class FirstVersionSettingsPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QVariant value;

public slots:
    QDBusVariant Read(const QString&, const QString&) {
        // With value false the reply is a variant holding a variant holding false, so a reader has
        // to unwrap twice to reach the bool.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(value)));
    }
};

class ReducedMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(portalBus_.isConnected()) << "run inside dbus-run-session";
    }
    // Also called by hand between the cases of a loop below, so it has to work when nothing is
    // registered.
    void TearDown() override {
        portalBus_.unregisterService(portalService);
        portalBus_.unregisterObject(portalPath);
    }

    // The object is registered before the name, so a client that sees the service appear can
    // already call it. An ASSERT here returns only from this helper, not from the calling test.
    void serve(QObject& portal) {
        ASSERT_TRUE(
            portalBus_.registerObject(portalPath, &portal, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(portalBus_.registerService(portalService));
    }

    void announce(const QString& key, const QVariant& value) {
        QDBusMessage signal = QDBusMessage::createSignal(
            portalPath, QStringLiteral("org.freedesktop.portal.Settings"),
            QStringLiteral("SettingChanged"));
        // The signal carries namespace, key and a variant. Without the QDBusVariant wrapper a bool
        // would go out as a plain boolean and the signature would no longer be the portal's "ssv".
        signal << QStringLiteral("org.gnome.desktop.interface") << key
               << QVariant::fromValue(QDBusVariant(value));
        ASSERT_TRUE(portalBus_.send(signal));
    }

    // A named connection is separate from the shared sessionBus() one, so the portal has its own
    // identity on the bus.
    QDBusConnection portalBus_ =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
};

TEST_F(ReducedMotionTest, TheSwitchIsReadAtStartAndFollowedAsItChanges) {
    SettingsPortal portal;
    // The setting is the inverse of the preference: animations off means reduced motion is
    // preferred.
    portal.value = false;
    serve(portal);

    ReducedMotion motion;
    int changes = 0;
    QObject::connect(&motion, &ReducedMotion::preferredChanged, [&changes] { ++changes; });
    ASSERT_TRUE(waitUntil([&] { return motion.preferred(); }));

    // Another key, and a value of the wrong type, change nothing.
    announce(QStringLiteral("clock-format"), true);
    announce(QStringLiteral("enable-animations"), QStringLiteral("true"));
    announce(QStringLiteral("enable-animations"), true);
    ASSERT_TRUE(waitUntil([&] { return !motion.preferred(); }));
    // The preference starts false, the first read turns it true (1), and the announcement of
    // enabled animations turns it back (2).
    EXPECT_EQ(changes, 2);
    // Announced changes are taken from the signal itself, without asking the portal again.
    EXPECT_EQ(portal.reads, 1);
}

TEST_F(ReducedMotionTest, AFirstVersionPortalIsAskedWithRead) {
    FirstVersionSettingsPortal portal;
    portal.value = false;
    serve(portal);

    // This portal has no ReadOne, so the value can only arrive through Read.
    ReducedMotion motion;
    EXPECT_TRUE(waitUntil([&] { return motion.preferred(); }));
}

TEST_F(ReducedMotionTest, AnimationsStayOnWithoutAnAnswerThatSaysOtherwise) {
    struct Case {
        const char* name;
        bool portal;
        QVariant value;
    };
    // The text case needs a type check to pass: QVariant converts the string "false" to the bool
    // false, which would read as animations switched off.
    const Case cases[] = {
        {"no portal", false, {}},
        {"animations on", true, true},
        {"a text instead of a switch", true, QStringLiteral("false")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsPortal portal;
        portal.value = c.value;
        if (c.portal) {
            serve(portal);
        }
        ReducedMotion motion;
        if (c.portal) {
            // The count shows only that the request reached the portal; the reply may still be on
            // its way, hence the further wait.
            ASSERT_TRUE(waitUntil([&] { return portal.reads == 1; }));
        }
        // Time for an answer to arrive and be applied.
        waitUntil([] { return false; }, 200);
        EXPECT_FALSE(motion.preferred());
        // Frees the path and the name so that the next case can register its own portal; gtest's
        // later call then finds nothing to remove.
        TearDown();
    }
}

TEST_F(ReducedMotionTest, WithoutASessionBusNothingIsAsked) {
    // A QDBusConnection made from a name nobody has connected is a disconnected one, so the
    // default must hold at once, with no waiting.
    ReducedMotion motion(QDBusConnection(QStringLiteral("not connected")), nullptr);
    EXPECT_FALSE(motion.preferred());
}

} // namespace
} // namespace tovrin

#include "ReducedMotionTest.moc"
