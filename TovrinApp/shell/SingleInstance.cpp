#include "shell/SingleInstance.hpp"

#include <QDBusConnection>
#include <QDBusMessage>

namespace tovrin {
namespace {

// A running instance answers at once; one that does not within this time is
// hung, and a second window on the same vault would be worse.
constexpr int showPanelTimeoutMs = 3000;

// The bus daemon's RequestName flag DBUS_NAME_FLAG_DO_NOT_QUEUE (fail rather
// than wait in the queue behind the holder) and its answer
// DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER (this connection now owns the name).
constexpr uint doNotQueue = 0x4;
constexpr uint primaryOwner = 1;

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() {
    // The object must not go while the claim's thread may still register it.
    if (claim_.valid()) {
        claim_.wait();
    }
}

void SingleInstance::beginClaim() {
    if (!claim_.valid()) {
        claim_ = std::async(std::launch::async, [this] { return claimOnBus(); }).share();
    }
}

SingleInstance::Claim SingleInstance::claim() {
    beginClaim();
    return claim_.get();
}

// QDBusConnection is thread-safe; calls to the registered object still reach
// it on its own thread, queued until the event loop runs.
SingleInstance::Claim SingleInstance::claimOnBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return Claim::noBus;
    }
    // The object first, so that a second start that finds the name can
    // reach it.
    bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << serviceName << doNotQueue;
    const QDBusMessage reply = bus.call(request);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
        reply.arguments().constFirst().toUInt() == primaryOwner) {
        return Claim::owned;
    }
    bus.unregisterObject(objectPath);
    return Claim::taken;
}

bool SingleInstance::showRunningPanel() {
    const auto call = QDBusMessage::createMethodCall(serviceName, objectPath, serviceName,
                                                     QStringLiteral("ShowPanel"));
    const auto reply = QDBusConnection::sessionBus().call(call, QDBus::Block, showPanelTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::ShowPanel() {
    emit showPanelRequested();
}

} // namespace tovrin
