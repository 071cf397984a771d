#include "platform/PowerOffNotifier.hpp"

#include <QDBusConnection>

namespace tovrin {

PowerOffNotifier::PowerOffNotifier(QObject* parent) : QObject(parent) {
    QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForShutdown"),
        this, SLOT(prepareForShutdown(bool)));
}

// logind sends the signal with false when a shutdown was cancelled.
void PowerOffNotifier::prepareForShutdown(bool starting) {
    if (starting) {
        emit poweringOff();
    }
}

} // namespace tovrin
