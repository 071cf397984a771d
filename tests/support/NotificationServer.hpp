#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace tovrin::testing {

struct ReceivedNotification {
    QString appName;
    QString summary;
    QString body;
    QVariantMap hints;
    int expireTimeout = 0;
};

// The server side of org.freedesktop.Notifications, on a bus connection of
// its own so that calls really cross the bus (from this process or another).
// Calls arrive while the event loop runs.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    NotificationServer();
    ~NotificationServer() override;

    // Takes the service name on the session bus.
    bool start();
    void stop();

    std::vector<ReceivedNotification> received;

public slots:
    QStringList GetCapabilities();
    uint Notify(const QString& appName, uint replacesId, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout);

private:
    QDBusConnection connection_;
};

} // namespace tovrin::testing
