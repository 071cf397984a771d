#pragma once

#include "platform/UserNotifier.hpp"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <atomic>

class QDBusServiceWatcher;

namespace tovrin {

// Notifications through the desktop's notification server
// (`org.freedesktop.Notifications` on the session bus). The server counts as
// available while it owns its name or the bus can start it on demand;
// availability is followed by watching the name, so no call blocks. The
// desktop asks no permission of its own: a server that answers
// `GetCapabilities` grants the request.
class DBusUserNotifier : public QObject, public UserNotifier {
    Q_OBJECT
public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");

    explicit DBusUserNotifier(QDBusConnection connection = QDBusConnection::sessionBus(),
                              QObject* parent = nullptr);

    bool isAvailable() override;
    void requestAuthorization(std::function<void(bool granted)> completion) override;
    void post(const UserNotification& notification) override;

    // `&`, `<` and `>` as entities: servers render a subset of HTML in bodies.
    static QString escapedBody(const std::string& body);

private:
    void learnAvailability();

    QDBusConnection connection_;
    QDBusServiceWatcher* watcher_ = nullptr;
    std::atomic<bool> owned_ = false;
    std::atomic<bool> activatable_ = false;
};

} // namespace tovrin
