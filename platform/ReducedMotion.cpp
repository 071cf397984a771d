/*
 * Follows the desktop's animation switch over D-Bus and keeps its opposite as a flag. The
 * constructor subscribes to changes and then asks for the current value; the reply and later
 * change signals both end in apply, which emits only when the flag flips. Replies and signals
 * arrive through the event loop, so the flag still has its default right after construction.
 */
#include "platform/ReducedMotion.hpp"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace tovrin {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString interfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

// The first version of the portal answers Read with the value wrapped in a
// second variant; ReadOne answers with it once.
QVariant unwrapped(QVariant value) {
    // A loop copes with any depth: a false inside two wrappers and a bare false both come out as
    // false.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    return value;
}

} // namespace

ReducedMotion::ReducedMotion(QObject* parent)
    : ReducedMotion(QDBusConnection::sessionBus(), parent) {}

ReducedMotion::ReducedMotion(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    if (!bus_.isConnected()) {
        return;
    }
    // The slot's argument types are looked up by name, which works only once
    // the type is known to the meta-type system.
    qRegisterMetaType<QDBusVariant>();
    // Subscribed before the first read, so that a change made while the reply is under way is not
    // missed.
    bus_.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"),
                 this, SLOT(settingChanged(QString, QString, QDBusVariant)));
    read(QStringLiteral("ReadOne"));
}

void ReducedMotion::read(const QString& method) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, method);
    call << interfaceNamespace << animationsKey;
    // The call does not block. The watcher is a child of this object, so destroying the object
    // first also drops the pending answer.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *finished;
                // Only an unknown ReadOne leads to a second call. That one passes Read, so its
                // failure ends the chain, and any other error leaves the flag as it was.
                if (!reply.isError()) {
                    apply(reply.value().variant());
                } else if (method == QStringLiteral("ReadOne") &&
                           reply.error().type() == QDBusError::UnknownMethod) {
                    read(QStringLiteral("Read"));
                }
            });
}

void ReducedMotion::settingChanged(const QString& nameSpace, const QString& key,
                                   const QDBusVariant& value) {
    if (nameSpace == interfaceNamespace && key == animationsKey) {
        apply(value.variant());
    }
}

void ReducedMotion::apply(const QVariant& enableAnimations) {
    const QVariant value = unwrapped(enableAnimations);
    // Other types are ignored, not converted: toBool on an invalid variant gives false, which
    // would count as a wish for no animations.
    if (value.metaType() != QMetaType::fromType<bool>()) {
        return;
    }
    // The switch and the flag are opposites: enable-animations false gives true here. A first
    // answer of true matches the initial flag and emits nothing.
    const bool preferred = !value.toBool();
    if (preferred != preferred_) {
        preferred_ = preferred;
        emit preferredChanged(preferred_);
    }
}

} // namespace tovrin
