#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace tovrin {

// One request to the desktop portal (org.freedesktop.portal.Request). The
// call returns at once; the portal answers later with one Response signal on
// an object whose path the request's handle token fixes, so the answer is
// listened for before the call goes out and cannot be missed.
class PortalRequest : public QObject {
    Q_OBJECT

public:
    using Answer = std::function<void(uint response, const QVariantMap& results)>;
    using Failure = std::function<void(const QDBusError& error)>;

    // Sends `call` with `options` (and a handle token) as its last argument.
    // Exactly one of `answer` and `failed` runs, from the event loop, unless
    // `context` is destroyed first; the request then ends with it.
    static void send(const QDBusConnection& bus, QDBusMessage call, QVariantMap options,
                     QObject* context, Answer answer, Failure failed);

    // The object on which the portal answers a request with `token`.
    static QString pathFor(const QDBusConnection& bus, const QString& token);
    // A fresh token, valid as the last element of an object path.
    static QString newToken();

private slots:
    void handleResponse(uint response, const QVariantMap& results);

private:
    PortalRequest(const QDBusConnection& bus, QObject* context, Answer answer, Failure failed);
    void listenOn(const QString& path);
    void stopListening();

    QDBusConnection bus_;
    QString path_;
    Answer answer_;
    Failure failed_;
};

} // namespace tovrin
