/*
 * Puts a notification service on the session bus under the path and name that DBusUserNotifier
 * declares, and records each Notify call in `received`. The object is exported before the name is
 * claimed, so a client that sees the name also finds the object.
 */
#include "support/NotificationServer.hpp"

#include "platform/DBusUserNotifier.hpp"

namespace tovrin::testing {

// Qt keeps connections by name, so two servers alive in one process would share this one.
NotificationServer::NotificationServer()
    : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                QStringLiteral("notification-server"))) {}

NotificationServer::~NotificationServer() {
    stop();
}

bool NotificationServer::start() {
    return connection_.registerObject(DBusUserNotifier::objectPath, this,
                                      QDBusConnection::ExportAllSlots) &&
           connection_.registerService(DBusUserNotifier::serviceName);
}

void NotificationServer::stop() {
    connection_.unregisterService(DBusUserNotifier::serviceName);
    connection_.unregisterObject(DBusUserNotifier::objectPath);
}

QStringList NotificationServer::GetCapabilities() {
    return {QStringLiteral("body"), QStringLiteral("body-markup")};
}

uint NotificationServer::Notify(const QString& appName, uint, const QString&,
                                const QString& summary, const QString& body, const QStringList&,
                                const QVariantMap& hints, int expireTimeout) {
    received.push_back({appName, summary, body, hints, expireTimeout});
    // Ids count from 1, as 0 is no valid notification id; a replacing call also gets a new one.
    return static_cast<uint>(received.size());
}

} // namespace tovrin::testing
