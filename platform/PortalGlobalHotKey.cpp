/*
 * Binds one session-wide shortcut through the desktop portal in two asynchronous steps:
 * CreateSession, then BindShortcuts on the session it returns. Both go out through PortalRequest,
 * and their answers come back to sessionCreated, shortcutsBound or portalFailed. Each grab takes a
 * new generation number that its callbacks carry, so an answer that arrives after a release or a
 * newer grab is recognised as stale. Results pass through settle, which stores the state and
 * reports it to the listener. When the portal is missing, the fallback hot key takes over, and
 * release undoes whichever of the two is in use.
 */
#include "platform/PortalGlobalHotKey.hpp"

#include "platform/PortalRequest.hpp"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QTimer>
#include <optional>

namespace {

// One entry of the portal's a(sa{sv}) lists of shortcuts.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// The order of the fields here gives the D-Bus signature (sa{sv}) that Qt derives for the type.
// The reading operator below must take them in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace tovrin {
namespace {

using Outcome = HotKeyGrab::Outcome;

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// Qt can't marshal a custom type it has no registration for, so this runs from the constructor,
// before BindShortcuts puts the list into a message. Both the element and its list need
// registering. The static local makes it happen once per process.
void registerTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    (void)registered;
}

// Session handles come as object paths, or as strings from older portals.
QString pathText(const QVariant& value) {
    if (value.canConvert<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    return value.toString();
}

// The portal's lists arrive undecoded inside variants.
std::optional<QList<PortalShortcut>> shortcutList(const QVariant& value) {
    // A missing key in the results gives an invalid variant, which ends here too. The signature is
    // checked next because decoding with the wrong structure would not give usable entries.
    if (value.userType() != qMetaTypeId<QDBusArgument>()) {
        return std::nullopt;
    }
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QStringLiteral("a(sa{sv})")) {
        return std::nullopt;
    }
    QList<PortalShortcut> list;
    argument >> list;
    return list;
}

// Our entry of a list; the keys the desktop describes it with, empty when
// it names none.
std::optional<QString> triggerIn(const QList<PortalShortcut>& list) {
    // No value and an empty string mean different things to the callers. A list holding
    // "open-panel" without a trigger_description gives an empty string, which still counts as
    // bound; a list without that id gives nullopt, which shortcutsBound turns into a refusal.
    for (const PortalShortcut& shortcut : list) {
        if (shortcut.id == QLatin1String(PortalGlobalHotKey::shortcutId)) {
            return shortcut.properties.value(QStringLiteral("trigger_description")).toString();
        }
    }
    return std::nullopt;
}

std::optional<std::string> triggerText(const QString& description) {
    // Blank text becomes no trigger at all, so a reader of the grab needn't test for empty
    // strings. " Alt+Space " becomes "Alt+Space".
    if (description.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return description.trimmed().toStdString();
}

// Errors that say no portal, or no global shortcuts in it, answers here.
bool meansNoPortal(const QDBusError& error) {
    // This decides between fallback and refusal in portalFailed. An error outside the list, such
    // as AccessDenied, comes from a portal that is there and said no, so the fallback is not tried
    // for it.
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownObject:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::Disconnected:
        return true;
    default:
        return false;
    }
}

} // namespace

PortalGlobalHotKey::PortalGlobalHotKey(std::unique_ptr<GlobalHotKey> fallback, QDBusConnection bus)
    : fallback_(std::move(fallback)), bus_(std::move(bus)) {
    registerTypes();
}

PortalGlobalHotKey::~PortalGlobalHotKey() {
    // Closes the portal session, or gives back the fallback's grab, while the members it needs
    // still exist.
    release();
}

HotKeyGrab PortalGlobalHotKey::grab(std::function<void()> onPressed) {
    // Ending the earlier grab first also advances the generation. From 4, release makes it 5 and
    // the increment below makes it 6; the callbacks capture 6, so an answer still due for 4 no
    // longer matches.
    release();
    onPressed_ = std::move(onPressed);
    const std::uint64_t generation = ++generation_;
    state_ = HotKeyGrab{Outcome::pending};

    QVariantMap options;
    options.insert(QStringLiteral("session_handle_token"), PortalRequest::newToken());
    PortalRequest::send(
        bus_,
        QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface,
                                       QStringLiteral("CreateSession")),
        options, this,
        [this, generation](uint response, const QVariantMap& results) {
            sessionCreated(generation, response, results);
        },
        [this, generation](const QDBusError& error) { portalFailed(generation, error); });
    // Still `pending` here: PortalRequest runs its callbacks from the event loop, so settle can't
    // be reached before this returns.
    return state_;
}

void PortalGlobalHotKey::sessionCreated(std::uint64_t generation, uint response,
                                        const QVariantMap& results) {
    // Read before the generation check, because a stale answer may carry a session that has to be
    // closed.
    const QString session = pathText(results.value(QStringLiteral("session_handle")));
    if (generation != generation_) {
        // Released meanwhile: the session the portal opened is not wanted.
        if (response == 0 && !session.isEmpty()) {
            bus_.asyncCall(QDBusMessage::createMethodCall(portalService, session, sessionInterface,
                                                          QStringLiteral("Close")));
        }
        return;
    }
    if (response != 0 || session.isEmpty()) {
        settle({Outcome::refused, "CreateSession answered " + std::to_string(response)});
        return;
    }
    // Set before the signals are connected: Closed is listened for on this path, and the handlers
    // compare incoming sessions with it. Listening starts before BindShortcuts goes out, so
    // signals that follow the binding are heard.
    sessionPath_ = session;
    bus_.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                 SLOT(handleActivated(QDBusMessage)));
    bus_.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("ShortcutsChanged"),
                 this, SLOT(handleShortcutsChanged(QDBusMessage)));
    bus_.connect(portalService, sessionPath_, sessionInterface, QStringLiteral("Closed"), this,
                 SLOT(handleSessionClosed()));

    QVariantMap properties;
    properties.insert(QStringLiteral("description"), QStringLiteral("Open the Tovrin panel"));
    properties.insert(QStringLiteral("preferred_trigger"), QLatin1String(preferredTrigger));
    const QList<PortalShortcut> shortcuts{{QLatin1String(shortcutId), properties}};
    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, shortcutsInterface, QStringLiteral("BindShortcuts"));
    // These arguments must stay in this order, and the options map must not be added here:
    // PortalRequest::send appends it as the last one.
    call << QVariant::fromValue(QDBusObjectPath(sessionPath_)) << QVariant::fromValue(shortcuts)
         << QString();
    PortalRequest::send(
        bus_, call, {}, this,
        [this, generation](uint answer, const QVariantMap& bound) {
            shortcutsBound(generation, answer, bound);
        },
        [this, generation](const QDBusError& error) {
            // This doesn't go through portalFailed. The portal has already opened a session, so an
            // error now is a refusal and not a reason to use the fallback.
            if (generation == generation_) {
                settle({Outcome::refused, error.name().toStdString()});
            }
        });
}

void PortalGlobalHotKey::shortcutsBound(std::uint64_t generation, uint response,
                                        const QVariantMap& results) {
    if (generation != generation_) {
        return;
    }
    if (response != 0) {
        // 1: the user cancelled the desktop's dialog; 2: the desktop would not.
        settle({Outcome::refused, "BindShortcuts answered " + std::to_string(response)});
        return;
    }
    // Response 0 alone doesn't prove the binding. The shortcut must also be in the returned list,
    // or the grab is reported as refused.
    const auto list = shortcutList(results.value(QStringLiteral("shortcuts")));
    const auto trigger = list ? triggerIn(*list) : std::nullopt;
    if (!trigger) {
        settle({Outcome::refused, "the shortcut was not bound"});
        return;
    }
    HotKeyGrab grabbed{Outcome::grabbed};
    grabbed.trigger = triggerText(*trigger);
    settle(std::move(grabbed));
}

void PortalGlobalHotKey::portalFailed(std::uint64_t generation, const QDBusError& error) {
    if (generation != generation_) {
        return;
    }
    if (!meansNoPortal(error)) {
        settle({Outcome::refused, error.name().toStdString()});
        return;
    }
    if (!fallback_) {
        settle({Outcome::unavailable, error.name().toStdString()});
        return;
    }
    // Set before the fallback's grab, so that release reaches the fallback whatever the outcome.
    // The callback is passed as a copy and onPressed_ keeps its own.
    usingFallback_ = true;
    HotKeyGrab grab = fallback_->grab(onPressed_);
    if (grab.outcome == Outcome::grabbed) {
        grab.reach = HotKeyGrab::Reach::x11WindowsOnly;
    }
    settle(std::move(grab));
}

void PortalGlobalHotKey::settle(HotKeyGrab grab) {
    // Stored before it is reported, so a listener that calls back into this object meets the new
    // state.
    state_ = std::move(grab);
    reportChanged(state_);
}

void PortalGlobalHotKey::handleActivated(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    // The signal comes from the portal's shared object, not from the session's own, so both the
    // session and the shortcut id are compared before the press counts as ours.
    if (state_.outcome != Outcome::grabbed || arguments.size() < 2 ||
        pathText(arguments.at(0)) != sessionPath_ ||
        arguments.at(1).toString() != QLatin1String(shortcutId)) {
        return;
    }
    // Runs the callback from a later turn of the event loop. The grab may have been released in
    // between, so the state is tested again; if this object is destroyed first, the timer's call
    // is dropped.
    QTimer::singleShot(0, this, [this] {
        if (state_.outcome == Outcome::grabbed && !usingFallback_ && onPressed_) {
            onPressed_();
        }
    });
}

// The user chose other keys in the desktop's settings.
void PortalGlobalHotKey::handleShortcutsChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    if (state_.outcome != Outcome::grabbed || arguments.size() < 2 ||
        pathText(arguments.at(0)) != sessionPath_) {
        return;
    }
    const auto list = shortcutList(arguments.at(1));
    const auto trigger = list ? triggerIn(*list) : std::nullopt;
    if (!trigger) {
        return;
    }
    // Starting from a copy keeps the outcome and reach and replaces just the trigger. A signal
    // that repeats the known keys compares equal and isn't reported.
    HotKeyGrab changed = state_;
    changed.trigger = triggerText(*trigger);
    if (changed != state_) {
        settle(std::move(changed));
    }
}

void PortalGlobalHotKey::handleSessionClosed() {
    // An empty path means the session was already given up, so a Closed signal that was still on
    // its way must not overwrite the state.
    if (sessionPath_.isEmpty()) {
        return;
    }
    // The desktop has ended the session itself, so no Close call is sent to it.
    closeSession(false);
    settle({Outcome::refused, "the desktop closed the session"});
}

void PortalGlobalHotKey::closeSession(bool tellPortal) {
    if (sessionPath_.isEmpty()) {
        return;
    }
    // The arguments must match those of the connect calls in sessionCreated, or the subscriptions
    // stay. The path is cleared last because the Closed subscription and the Close call both need
    // it.
    bus_.disconnect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"),
                    this, SLOT(handleActivated(QDBusMessage)));
    bus_.disconnect(portalService, portalPath, shortcutsInterface,
                    QStringLiteral("ShortcutsChanged"), this,
                    SLOT(handleShortcutsChanged(QDBusMessage)));
    bus_.disconnect(portalService, sessionPath_, sessionInterface, QStringLiteral("Closed"), this,
                    SLOT(handleSessionClosed()));
    if (tellPortal) {
        bus_.asyncCall(QDBusMessage::createMethodCall(portalService, sessionPath_, sessionInterface,
                                                      QStringLiteral("Close")));
    }
    sessionPath_.clear();
}

void PortalGlobalHotKey::release() {
    // Answers to requests still out are dropped by their generation.
    ++generation_;
    closeSession(true);
    // The flag is set only after portalFailed has found a fallback, so the pointer isn't null
    // here.
    if (usingFallback_) {
        usingFallback_ = false;
        fallback_->release();
    }
    // Back to the default outcome, `unavailable`. This isn't reported, since the caller asked for
    // it.
    state_ = {};
}

} // namespace tovrin
