// The hot key through the desktop portal's global shortcuts, against a
// stand-in portal on a private session bus (the test runs in
// dbus-run-session), from the grab to the panel that a press opens.

#include "platform/PortalGlobalHotKey.hpp"

#include "AppDelegateFixture.hpp"
#include "shell/FloatingOtpPanel.hpp"
#include "shell/GlobalHotKeyService.hpp"
#include "support/EventLoopWait.hpp"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// One entry of the portal's shortcut list: on the bus a structure of a string and a dictionary,
// (sa{sv}).
struct Shortcut {
    QString id;
    QVariantMap properties;
};

// Fields must be written in the order the reader below takes them, inside one structure, or the
// signature on the bus changes.
QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

// The macro specialises a Qt template and so has to stand outside tovrin, before the first
// QVariant that holds a Shortcut.
Q_DECLARE_METATYPE(Shortcut)

namespace tovrin {
namespace {

using Outcome = HotKeyGrab::Outcome;
using testing::waitUntil;

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// The portal's global shortcuts as a desktop serves them, on a connection of
// its own: every call answers at once with a request object, and the
// decision comes a moment later as that request's Response. What it answers
// is set by the test; it keeps what it was asked.
class FakeShortcutsPortal : public QDBusVirtualObject {
public:
    // The connection is a shared handle: the copy kept here sends on the same connection, and so
    // under the same bus name, as the fixture's portalBus.
    explicit FakeShortcutsPortal(QDBusConnection bus) : bus_(std::move(bus)) {}

    // Answers: 0 yes, 1 the user cancelled, 2 the desktop would not.
    uint createResponse = 0;
    uint bindResponse = 0;
    // A D-Bus error for BindShortcuts instead of a request.
    QString bindError;
    // The keys the desktop reports for the bound shortcut; nothing binds
    // no shortcut at all.
    std::optional<QString> boundTrigger = QStringLiteral("Alt+Space");
    // A portal of a desktop without global shortcuts: no such methods.
    bool offersShortcuts = true;

    // What the portal was last asked. The path is noted even when the session is then refused.
    QString sessionPath;
    QVariantMap requestedProperties;
    QString requestedId;
    int closes = 0;

    // Gives no description of the object; calls are answered by handleMessage() alone.
    QString introspect(const QString&) const override { return {}; }

    // Gets the calls for the portal's path and for the paths below it, and sends every reply
    // itself. Returning true tells Qt that the message has been dealt with.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Close arrives on the session's own path and interface, so it is looked for before the
        // shortcuts interface is required.
        if (message.interface() == sessionInterface && message.member() == "Close") {
            ++closes;
            connection.send(message.createReply());
            return true;
        }
        // Calls on other interfaces get this error too, even while shortcuts are offered.
        if (message.interface() != shortcutsInterface || !offersShortcuts) {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, "no such method"));
            return true;
        }
        // A unique bus name becomes one path element: ":1.42" turns into "1_42".
        const QString sender = message.service().mid(1).replace('.', '_');
        const QVariantList arguments = message.arguments();
        if (message.member() == "CreateSession") {
            const auto options = qdbus_cast<QVariantMap>(arguments.value(0));
            // The path is made of the caller's name and the token it chose, for example
            // /org/freedesktop/portal/desktop/session/1_42/token.
            sessionPath = portalPath + "/session/" + sender + '/' +
                          options.value("session_handle_token").toString();
            QVariantMap results;
            // A refused request carries no handle, so there is no session to bind to.
            if (createResponse == 0) {
                results.insert("session_handle", sessionPath);
            }
            answer(message, connection, options, createResponse, results);
            return true;
        }
        if (message.member() == "BindShortcuts") {
            // The error replaces the reply to the call, so no request object is named and no
            // Response follows.
            if (!bindError.isEmpty()) {
                connection.send(message.createErrorReply(bindError, "not for you"));
                return true;
            }
            // The arguments are the session, the shortcuts, the parent window and the options,
            // which is why the list is read at 1 and the options at 3.
            const auto requested = qdbus_cast<QList<Shortcut>>(arguments.value(1));
            if (!requested.isEmpty()) {
                requestedId = requested.first().id;
                requestedProperties = requested.first().properties;
            }
            QVariantMap results;
            QList<Shortcut> bound;
            // Without boundTrigger the list stays empty although the response may still be 0: a
            // yes that binds nothing.
            if (boundTrigger && !requested.isEmpty()) {
                bound.append(
                    {requestedId,
                     {{"description", "the panel"}, {"trigger_description", *boundTrigger}}});
            }
            results.insert("shortcuts", QVariant::fromValue(bound));
            answer(message, connection, qdbus_cast<QVariantMap>(arguments.value(3)), bindResponse,
                   results);
            return true;
        }
        // Other methods of the interface are left to Qt, which answers them with an error.
        return false;
    }

    // What the desktop sends when the user presses the shortcut.
    void activate(const QString& session, const QString& id) {
        QDBusMessage signal =
            QDBusMessage::createSignal(portalPath, shortcutsInterface, "Activated");
        // The C++ types set the signature (osta{sv}): the session must go out as an object path,
        // not a string, and the number as 64 bits unsigned.
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(1234)
               << QVariantMap();
        bus_.send(signal);
    }

    // The user chose other keys in the desktop's settings.
    void changeTrigger(const QString& trigger) {
        QDBusMessage signal =
            QDBusMessage::createSignal(portalPath, shortcutsInterface, "ShortcutsChanged");
        // Uses the id of the last bind request, so a shortcut must have been asked for before this
        // is called.
        const QList<Shortcut> shortcuts{{requestedId, {{"trigger_description", trigger}}}};
        signal << QVariant::fromValue(QDBusObjectPath(sessionPath))
               << QVariant::fromValue(shortcuts);
        bus_.send(signal);
    }

    // The desktop ends the session from its side; the signal comes from the session's path, not
    // from the portal's.
    void closeSession() {
        QDBusMessage signal = QDBusMessage::createSignal(sessionPath, sessionInterface, "Closed");
        signal << QVariantMap();
        bus_.send(signal);
    }

private:
    // Answers in two steps: the reply names the request object, and the decision follows as a
    // signal from that object.
    void answer(const QDBusMessage& message, const QDBusConnection& connection,
                const QVariantMap& options, uint response, const QVariantMap& results) {
        // Built from the sender and handle_token, so the caller can work out the path and listen
        // on it before the reply arrives.
        const QString path = portalPath + "/request/" + message.service().mid(1).replace('.', '_') +
                             '/' + options.value("handle_token").toString();
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        // The delay keeps the decision behind the reply. The lambda holds copies and not this, so
        // it can still run after the portal object is gone, and later changes to the answers do
        // not alter it.
        QTimer::singleShot(20, [bus = bus_, path, response, results]() mutable {
            QDBusMessage signal =
                QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
            signal << response << results;
            bus.send(signal);
        });
    }

    QDBusConnection bus_;
};

// Launches the app's delegate over the real portal client, with the fake portal at the far end of
// the bus and a scripted X11 grab as fallback. A test sets the portal's answers, calls
// servePortal() if there is to be a portal, and then launches.
class PortalGlobalHotKeyTest : public testing::AppDelegateFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run in dbus-run-session";
        // Both types must be registered before the first message with shortcuts is packed or read,
        // the list as well as its element.
        qDBusRegisterMetaType<Shortcut>();
        qDBusRegisterMetaType<QList<Shortcut>>();
    }
    // Also called by the tests that loop over cases, and then once more by the framework, so each
    // step must bear being repeated. The delegate goes first, while the portal is still on the
    // bus.
    void TearDown() override {
        delegate.reset();
        portalBus.unregisterService(portalService);
        portalBus.unregisterObject(portalPath, QDBusConnection::UnregisterTree);
    }

    void servePortal() {
        // SubPath makes the one object answer for the session paths below it as well, which Close
        // needs. It is registered before the name is taken, so whoever finds the service finds the
        // object too.
        ASSERT_TRUE(portalBus.registerVirtualObject(portalPath, &portal, QDBusConnection::SubPath));
        ASSERT_TRUE(portalBus.registerService(portalService));
    }

    // The delegate with the hot key switched on, in English, over the portal;
    // the X11 grab behind it answers `fallback`.
    void launchOverPortal(HotKeyGrab fallback = Outcome::unavailable) {
        // Written before the launch, which then already starts the grab.
        writeSettings([](AppSettings& settings) {
            settings.globalHotkeyEnabled = true;
            settings.language = AppLanguage::en;
        });
        auto x11 = std::make_unique<testing::ScriptedGlobalHotKey>(fallback);
        // The grab is about to be moved into PortalGlobalHotKey; this pointer only watches it and
        // is valid no longer than that owner.
        hotKey = x11.get();
        launchWith(std::make_unique<PortalGlobalHotKey>(std::move(x11)));
        // The state is caught in the first turn of the event loop, before the portal's delayed
        // decision can have come in.
        runFirstTurn([&] { stateAtLaunch = state(); });
    }

    // Empty when the hot key is switched off.
    std::optional<HotKeyGrab> state() const { return delegate->store().hotKeyState(); }

    // Waits for a final outcome, good or bad; a state that is still empty does not count as one.
    bool settles() {
        return waitUntil([&] { return state() && state()->outcome != Outcome::pending; });
    }

    // The hot key's state as the delegate finished launching.
    std::optional<HotKeyGrab> stateAtLaunch;
    // A second, named connection to the same bus, so that the portal has a bus name of its own and
    // the calls really travel over the bus.
    QDBusConnection portalBus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
    // Declared after portalBus, from which it is initialised.
    FakeShortcutsPortal portal{portalBus};
};

// Follows one session through its life: bound, pressed, given other keys and closed. The X11
// fallback would succeed if asked, so its staying free shows that the portal alone was used.
TEST_F(PortalGlobalHotKeyTest, ABoundShortcutOpensThePanelAndFollowsTheKeysTheUserPicks) {
    portal.boundTrigger = QStringLiteral("Ctrl+Alt+K");
    servePortal();
    launchOverPortal(Outcome::grabbed);
    ASSERT_TRUE(stateAtLaunch.has_value());
    EXPECT_EQ(stateAtLaunch->outcome, Outcome::pending) << "the portal answers later";
    ASSERT_TRUE(settles());
    EXPECT_EQ(state()->outcome, Outcome::grabbed);
    EXPECT_EQ(state()->trigger, std::optional<std::string>("Ctrl+Alt+K"));
    EXPECT_EQ(state()->reach, HotKeyGrab::Reach::everywhere);
    EXPECT_EQ(portal.requestedId, QLatin1String(PortalGlobalHotKey::shortcutId));
    EXPECT_EQ(portal.requestedProperties.value("preferred_trigger").toString(), "ALT+space");
    EXPECT_FALSE(hotKey->isGrabbed()) << "no X11 grab beside the portal";
    EXPECT_FALSE(delegate->store().toastMessage().has_value());

    // Presses of another session's shortcut, or another shortcut, are not ours.
    portal.activate(portal.sessionPath + "x", PortalGlobalHotKey::shortcutId);
    portal.activate(portal.sessionPath, "something-else");
    // Nothing is meant to happen, so there is no condition to wait for; the fixed time lets the
    // signals arrive.
    QTest::qWait(200);
    EXPECT_FALSE(delegate->panel()->isActivelyShown());

    portal.activate(portal.sessionPath, PortalGlobalHotKey::shortcutId);
    ASSERT_TRUE(waitUntil([&] { return delegate->panel()->isActivelyShown(); }));
    // The same shortcut toggles: a second press hides the panel.
    portal.activate(portal.sessionPath, PortalGlobalHotKey::shortcutId);
    ASSERT_TRUE(waitUntil([&] { return !delegate->panel()->isActivelyShown(); }));

    portal.changeTrigger(QStringLiteral("Super+O"));
    ASSERT_TRUE(
        waitUntil([&] { return state()->trigger == std::optional<std::string>("Super+O"); }));

    // Switching the key off ends the session, and the portal's presses with it.
    delegate->store().onHotkeySettingChanged(false);
    EXPECT_FALSE(state().has_value());
    // Close is a call over the bus, so the portal counts it only once the event loop has run.
    ASSERT_TRUE(waitUntil([&] { return portal.closes == 1; }));
    portal.activate(portal.sessionPath, PortalGlobalHotKey::shortcutId);
    QTest::qWait(200);
    EXPECT_FALSE(delegate->panel()->isActivelyShown());
}

// Whatever form the no takes, the key must end as refused with a toast, and the X11 grab must not
// be tried, although here it would work.
TEST_F(PortalGlobalHotKeyTest, APortalThatRefusesLeavesTheKeyOffAndSaysSo) {
    const struct Case {
        const char* name;
        uint createResponse;
        uint bindResponse;
        const char* bindError;
        bool binds;
    } cases[] = {
        {"no session", 2, 0, "", true},
        {"the user cancelled", 0, 1, "", true},
        {"the desktop would not bind", 0, 2, "", true},
        {"an error for the bind", 0, 0, "org.freedesktop.DBus.Error.AccessDenied", true},
        {"bound without our shortcut", 0, 0, "", false},
    };
    // Each case launches a delegate of its own. All four answers are set again every time, because
    // the portal object lives through the whole loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        portal.createResponse = c.createResponse;
        portal.bindResponse = c.bindResponse;
        portal.bindError = QString::fromLatin1(c.bindError);
        // With no trigger the portal says yes but lists no shortcut, which has to count as a
        // refusal.
        portal.boundTrigger = c.binds ? std::optional<QString>("Alt+Space") : std::nullopt;
        servePortal();
        launchOverPortal(Outcome::grabbed);
        ASSERT_TRUE(settles());
        EXPECT_EQ(state()->outcome, Outcome::refused);
        EXPECT_FALSE(delegate->hotKeyService().isRegistered());
        EXPECT_FALSE(hotKey->isGrabbed()) << "a desktop that said no is not gone round";
        EXPECT_EQ(delegate->store().toastMessage(),
                  std::optional<std::string>("The desktop refused the global shortcut"));
        // Frees the path and the name; without it servePortal() could not register the object
        // again for the next case.
        TearDown();
    }
}

TEST_F(PortalGlobalHotKeyTest, AClosedSessionEndsTheKey) {
    servePortal();
    launchOverPortal();
    ASSERT_TRUE(settles());
    ASSERT_EQ(state()->outcome, Outcome::grabbed);
    portal.closeSession();
    // A session ended by the desktop leaves the state at refused, unlike switching the key off,
    // which empties it.
    ASSERT_TRUE(waitUntil([&] { return state()->outcome == Outcome::refused; }));
    portal.activate(portal.sessionPath, PortalGlobalHotKey::shortcutId);
    QTest::qWait(200);
    EXPECT_FALSE(delegate->panel()->isActivelyShown());
}

// Without the portal's shortcuts the X11 grab is tried; under XWayland it
// hears only keys pressed in X11 windows, and the state says so.
TEST_F(PortalGlobalHotKeyTest, WithoutThePortalTheX11GrabStandsIn) {
    const struct Case {
        const char* name;
        bool portalRuns;
        Outcome x11;
        Outcome expected;
    } cases[] = {
        {"no portal, X11 grab made", false, Outcome::grabbed, Outcome::grabbed},
        {"a portal without shortcuts", true, Outcome::grabbed, Outcome::grabbed},
        {"no portal, no X11", false, Outcome::unavailable, Outcome::unavailable},
        {"no portal, X11 key taken", false, Outcome::taken, Outcome::taken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        portal.offersShortcuts = false;
        // With the portal running the calls fail as unknown methods; without it nobody owns the
        // service name. Both must lead to the X11 grab.
        if (c.portalRuns) {
            servePortal();
        }
        launchOverPortal(c.x11);
        ASSERT_TRUE(settles());
        // The fallback's own outcome is passed on as it is, so a taken key is told from a missing
        // X11.
        EXPECT_EQ(state()->outcome, c.expected);
        const bool grabbed = c.expected == Outcome::grabbed;
        EXPECT_EQ(hotKey->isGrabbed(), grabbed);
        EXPECT_EQ(delegate->hotKeyService().isRegistered(), grabbed);
        if (grabbed) {
            EXPECT_EQ(state()->reach, HotKeyGrab::Reach::x11WindowsOnly);
            hotKey->press();
            ASSERT_TRUE(waitUntil([&] { return delegate->panel()->isActivelyShown(); }));
            // Switching the key off must let go of the fallback's grab as well.
            delegate->store().onHotkeySettingChanged(false);
            EXPECT_FALSE(hotKey->isGrabbed());
        }
        TearDown();
    }
}

} // namespace
} // namespace tovrin
