/*
 * Carries one portal call from sending to its single answer. The object listens on the predicted
 * request path, makes the call, and moves to another path if the reply names one. Whichever comes
 * first, a call error or the Response signal, takes the callbacks out of the object and schedules
 * its deletion, so the other can't run afterwards.
 */
#include "platform/PortalRequest.hpp"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUuid>

namespace tovrin {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

QString PortalRequest::pathFor(const QDBusConnection& bus, const QString& token) {
    // The portal builds the path from the caller's unique bus name without its colon and with dots
    // as underscores. Name ":1.42" and token "abc" give
    // "/org/freedesktop/portal/desktop/request/1_42/abc".
    QString sender = bus.baseService();
    sender.remove(0, sender.startsWith(':') ? 1 : 0);
    sender.replace('.', '_');
    return portalPath + QStringLiteral("/request/") + sender + '/' + token;
}

QString PortalRequest::newToken() {
    // Id128 writes 32 hex digits without braces or hyphens, which an object path element would not
    // allow.
    return QStringLiteral("tovrin") + QUuid::createUuid().toString(QUuid::Id128);
}

PortalRequest::PortalRequest(const QDBusConnection& bus, QObject* context, Answer answer,
                             Failure failed)
    : QObject(context), bus_(bus), answer_(std::move(answer)), failed_(std::move(failed)) {}

void PortalRequest::send(const QDBusConnection& bus, QDBusMessage call, QVariantMap options,
                         QObject* context, Answer answer, Failure failed) {
    auto* request = new PortalRequest(bus, context, std::move(answer), std::move(failed));
    const QString token = newToken();
    request->listenOn(pathFor(bus, token));
    options.insert(QStringLiteral("handle_token"), token);
    call << options;
    auto* watcher = new QDBusPendingCallWatcher(request->bus_.asyncCall(call), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request,
            [request](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (reply.isError()) {
                    // The answer is dropped so that a late Response is ignored. The callback is
                    // moved to a local and runs last, so it may destroy the context, and this
                    // request with it.
                    request->stopListening();
                    Failure failed = std::move(request->failed_);
                    request->answer_ = nullptr;
                    request->deleteLater();
                    if (failed) {
                        failed(reply.error());
                    }
                    return;
                }
                // Portals older than version 0.9 choose the path themselves.
                const QString path = reply.value().path();
                // The Response may overtake the call's reply. `answer_` is then already empty, and
                // listening again would be pointless.
                if (request->answer_ && path != request->path_) {
                    request->listenOn(path);
                }
            });
}

void PortalRequest::listenOn(const QString& path) {
    stopListening();
    path_ = path;
    bus_.connect(portalService, path_, requestInterface, QStringLiteral("Response"), this,
                 SLOT(handleResponse(uint, QVariantMap)));
}

void PortalRequest::stopListening() {
    if (!path_.isEmpty()) {
        bus_.disconnect(portalService, path_, requestInterface, QStringLiteral("Response"), this,
                        SLOT(handleResponse(uint, QVariantMap)));
        path_.clear();
    }
}

void PortalRequest::handleResponse(uint response, const QVariantMap& results) {
    if (!answer_) {
        return;
    }
    stopListening();
    // Both callbacks are emptied before the answer runs, so a second Response ends at the check
    // above.
    Answer answer = std::move(answer_);
    answer_ = nullptr;
    failed_ = nullptr;
    deleteLater();
    answer(response, results);
}

} // namespace tovrin
