#pragma once

#include "platform/ScreenCapture.hpp"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace tovrin {

// The desktop portal's interactive screenshot (org.freedesktop.portal.
// Screenshot), the only way a Wayland client may read the screen. The
// portal's own dialog lets the user pick the region; the portal then hands
// over a file, which is read and deleted at once.
class PortalScreenCapture : public QObject, public ScreenCapture {
    Q_OBJECT

public:
    // The session bus unless a test gives its own.
    explicit PortalScreenCapture(QDBusConnection bus = QDBusConnection::sessionBus());

    void captureRegion(Completion completion) override;

    // True when the portal answers for its screenshot interface on `bus`.
    static bool isAvailable(QDBusConnection bus = QDBusConnection::sessionBus());

private slots:
    void handleResponse(uint response, const QVariantMap& results);

private:
    void listenOn(const QString& requestPath);
    void finish(ScreenCaptureResult result);

    QDBusConnection bus_;
    QString requestPath_;
    Completion completion_;
};

} // namespace tovrin
