#include "shell/SingleInstance.hpp"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace tovrin {
namespace {

// A running instance answers at once; one that does not within this time is
// hung, and a second window on the same vault would be worse.
constexpr int showPanelTimeoutMs = 3000;

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::Claim SingleInstance::claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr) {
        return Claim::noBus;
    }
    // The object first, so that a second start that finds the name can
    // reach it; calls wait in the queue until the event loop runs.
    bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    const auto reply =
        bus.interface()->registerService(serviceName, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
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
