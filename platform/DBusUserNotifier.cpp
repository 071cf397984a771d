/*
 * Posts desktop notifications over a D-Bus connection and tracks whether a notification server can
 * be reached. The constructor starts watching the server's name, then asks the bus two questions
 * whose answers arrive through the event loop. Watcher and answers only set two flags, which
 * isAvailable combines without a call of its own. Requests and posts go out asynchronously too, so
 * nothing here waits for the server.
 */
#include "platform/DBusUserNotifier.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <QVariantMap>

namespace tovrin {

namespace {

const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString busPath = QStringLiteral("/org/freedesktop/DBus");
const QString busInterface = QStringLiteral("org.freedesktop.DBus");

} // namespace

DBusUserNotifier::DBusUserNotifier(QDBusConnection connection, QObject* parent)
    : QObject(parent), connection_(std::move(connection)) {
    // Without a bus there is no watcher and no query, so both flags stay false.
    if (!connection_.isConnected()) {
        return;
    }
    // Watching begins before the first query, so an owner that appears or leaves while the query
    // is under way is still noticed.
    watcher_ = new QDBusServiceWatcher(serviceName, connection_,
                                       QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // An empty new owner means the name was given up; a handover from one server to
                // another keeps the flag true.
                owned_ = !newOwner.isEmpty();
            });
    learnAvailability();
}

// Until a reply has been handled its flag stays false, and an error reply leaves the flag as it
// was. The activatable names are read just this once, while ownership is kept current by the
// watcher.
void DBusUserNotifier::learnAvailability() {
    const auto ask = [this](const QString& method, const QVariantList& arguments, auto onReply) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(busService, busPath, busInterface, method);
        call.setArguments(arguments);
        // As a child of this object the pending call dies with it, so a late reply cannot reach a
        // destroyed notifier.
        auto* pending = new QDBusPendingCallWatcher(connection_.asyncCall(call), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this,
                [onReply](QDBusPendingCallWatcher* finished) {
                    // The watcher is still emitting its signal here, so deletion has to wait for
                    // the event loop.
                    finished->deleteLater();
                    if (!finished->isError()) {
                        onReply(*finished);
                    }
                });
    };
    ask(QStringLiteral("NameHasOwner"), {serviceName}, [this](const QDBusPendingCall& call) {
        const QDBusPendingReply<bool> reply = call;
        owned_ = reply.value();
    });
    ask(QStringLiteral("ListActivatableNames"), {}, [this](const QDBusPendingCall& call) {
        const QDBusPendingReply<QStringList> reply = call;
        activatable_ = reply.value().contains(serviceName);
    });
}

bool DBusUserNotifier::isAvailable() {
    return connection_.isConnected() && (owned_ || activatable_);
}

// Both paths run the completion later from the event loop, not inside this call. If the notifier
// is destroyed first, the completion does not run.
void DBusUserNotifier::requestAuthorization(std::function<void(bool granted)> completion) {
    if (!connection_.isConnected()) {
        // A call on a connection that never opened reports no end at all.
        QMetaObject::invokeMethod(
            this, [completion = std::move(completion)] { completion(false); },
            Qt::QueuedConnection);
        return;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, serviceName,
                                                             QStringLiteral("GetCapabilities"));
    auto* pending = new QDBusPendingCallWatcher(connection_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [completion = std::move(completion)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                // The listed capabilities are ignored; any reply without an error counts as
                // granted.
                completion(!finished->isError());
            });
}

void DBusUserNotifier::post(const UserNotification& notification) {
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, serviceName,
                                                       QStringLiteral("Notify"));
    // A transient notification stays out of the server's history, so a code
    // shown in it is not kept there after it has been used.
    const QVariantMap hints{{QStringLiteral("transient"), true},
                            {QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}};
    // The arguments must match Notify's D-Bus signature, hence the unsigned 0, which replaces no
    // earlier notification. The empty string is the icon, the empty list means no actions, and -1
    // leaves the display time to the server.
    call.setArguments({QStringLiteral("Tovrin"), 0u, QString(),
                       QString::fromStdString(notification.title), escapedBody(notification.body),
                       QStringList(), hints, -1});
    // Lets the bus start a server that is only activatable, a case isAvailable already counts as
    // available.
    call.setAutoStartService(true);
    connection_.send(call);
}

QString DBusUserNotifier::escapedBody(const std::string& body) {
    QString escaped;
    const QString text = QString::fromStdString(body);
    escaped.reserve(text.size());
    // A single pass keeps the ampersand of an inserted entity from being escaped again: "a<b"
    // becomes "a&lt;b", not "a&amp;lt;b".
    for (const QChar character : text) {
        switch (character.unicode()) {
        case u'&':
            escaped += QStringLiteral("&amp;");
            break;
        case u'<':
            escaped += QStringLiteral("&lt;");
            break;
        case u'>':
            escaped += QStringLiteral("&gt;");
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

} // namespace tovrin
