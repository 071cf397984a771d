/*
 * Takes a screenshot through the portal's interactive dialog and hands the image to a completion
 * callback. captureRegion listens for the answer, sends the call and returns; handleResponse or a
 * call error later leads to finish, which runs the callback. A non-empty completion_ marks a
 * capture in progress, so there is one at a time. The picture the portal saved is read into memory
 * and its file removed.
 */
#include "platform/PortalScreenCapture.hpp"

#include "platform/PortalRequest.hpp"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <QTimer>
#include <QUrl>

namespace tovrin {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString screenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The portal asks the user first; an answer to the availability check must
// not keep the GUI waiting on a desktop whose portal is slow to start.
constexpr int availabilityTimeoutMs = 1500;

ScreenCaptureResult readAndDelete(const QUrl& uri) {
    if (!uri.isLocalFile()) {
        return {ScreenCaptureResult::Status::cancelled, {}};
    }
    QFile file(uri.toLocalFile());
    if (!file.exists()) {
        return {ScreenCaptureResult::Status::cancelled, {}};
    }
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    // The error is taken before close, which can reset it. Removal follows whether or not the
    // reading worked, so an unreadable file isn't kept either.
    const bool read = opened && file.error() == QFileDevice::NoError;
    file.close();
    // The file would otherwise stay in the user's pictures with the code in it.
    file.remove();
    if (!read) {
        return {ScreenCaptureResult::Status::unreadable, {}};
    }
    // `captured` says that the bytes were read. If they don't decode as an image, fromData gives a
    // null QImage.
    return {ScreenCaptureResult::Status::captured, QImage::fromData(bytes)};
}

} // namespace

PortalScreenCapture::PortalScreenCapture(QDBusConnection bus) : bus_(std::move(bus)) {}

bool PortalScreenCapture::isAvailable(QDBusConnection bus) {
    if (!bus.isConnected()) {
        return false;
    }
    // Reading the interface's version tests for the portal and its Screenshot interface in one
    // call, without showing a dialog. It blocks the caller for at most the timeout, and an error
    // or a timeout counts as not available.
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << screenshotInterface << QStringLiteral("version");
    const QDBusMessage reply = bus.call(get, QDBus::Block, availabilityTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void PortalScreenCapture::captureRegion(Completion completion) {
    // The running capture keeps its callback and its request path; the new caller's completion is
    // handed to cancelLater instead.
    if (completion_) {
        cancelLater(this, std::move(completion));
        return;
    }
    completion_ = std::move(completion);

    // The answer's object is known before the call, so it cannot be missed.
    const QString token = PortalRequest::newToken();
    listenOn(PortalRequest::pathFor(bus_, token));

    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath,
                                                       screenshotInterface, "Screenshot");
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("interactive"), true);
    options.insert(QStringLiteral("modal"), true);
    call << QString() << options;
    // Being a child of this object, the watcher goes when the object does, so its handler can't
    // run on a destroyed capture.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (reply.isError()) {
                    finish({ScreenCaptureResult::Status::cancelled, {}});
                    return;
                }
                // Portals older than version 0.9 choose the path themselves.
                const QString path = reply.value().path();
                // If the Response came before this reply, finish has emptied completion_ and there
                // is nothing left to listen for.
                if (completion_ && path != requestPath_) {
                    listenOn(path);
                }
            });
}

void PortalScreenCapture::listenOn(const QString& requestPath) {
    // Drops the predicted path before taking the portal's own, so one request path at a time is
    // connected and finish has one to disconnect.
    if (!requestPath_.isEmpty()) {
        bus_.disconnect(portalService, requestPath_, requestInterface, "Response", this,
                        SLOT(handleResponse(uint, QVariantMap)));
    }
    requestPath_ = requestPath;
    bus_.connect(portalService, requestPath_, requestInterface, "Response", this,
                 SLOT(handleResponse(uint, QVariantMap)));
}

void PortalScreenCapture::handleResponse(uint response, const QVariantMap& results) {
    if (!completion_) {
        return;
    }
    // Any non-zero response, whether the user cancelled or the portal ended the request otherwise,
    // is reported as cancelled.
    if (response != 0) {
        finish({ScreenCaptureResult::Status::cancelled, {}});
        return;
    }
    finish(readAndDelete(QUrl(results.value(QStringLiteral("uri")).toString())));
}

void PortalScreenCapture::finish(ScreenCaptureResult result) {
    if (!completion_) {
        return;
    }
    if (!requestPath_.isEmpty()) {
        bus_.disconnect(portalService, requestPath_, requestInterface, "Response", this,
                        SLOT(handleResponse(uint, QVariantMap)));
        requestPath_.clear();
    }
    // The path and completion_ are cleared before the callback runs, so the callback can start
    // another capture without being turned away as busy. A repeated call to finish stops at the
    // first check.
    Completion completion = std::move(completion_);
    completion_ = nullptr;
    completion(std::move(result));
}

} // namespace tovrin
