#pragma once

#include "platform/GlobalHotKey.hpp"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <memory>

namespace tovrin {

// Alt+Space through the desktop portal's global shortcuts
// (org.freedesktop.portal.GlobalShortcuts), the way a Wayland session lets a
// program hear keys pressed in other programs' windows. A grab opens a
// session and binds one shortcut with Alt+Space as the preferred trigger;
// the desktop may ask the user first and may let them choose other keys, so
// the grab is `pending` until the portal answers, and the keys it reports
// come back as the grab's `trigger`.
//
// Where the session bus has no portal, or the portal has no global
// shortcuts, `fallback` grabs instead (an X11 grab under XWayland, which
// hears keys only while an X11 window has the focus).
class PortalGlobalHotKey final : public QObject, public GlobalHotKey {
    Q_OBJECT

public:
    explicit PortalGlobalHotKey(std::unique_ptr<GlobalHotKey> fallback,
                                QDBusConnection bus = QDBusConnection::sessionBus());
    ~PortalGlobalHotKey() override;

    HotKeyGrab grab(std::function<void()> onPressed) override;
    void release() override;

    // The shortcut's id within our session, and the trigger we ask for, as
    // the portal writes triggers: modifiers in capitals, then the key's name.
    static constexpr const char* shortcutId = "open-panel";
    static constexpr const char* preferredTrigger = "ALT+space";

private slots:
    void handleActivated(const QDBusMessage& message);
    void handleShortcutsChanged(const QDBusMessage& message);
    void handleSessionClosed();

private:
    void sessionCreated(std::uint64_t generation, uint response, const QVariantMap& results);
    void shortcutsBound(std::uint64_t generation, uint response, const QVariantMap& results);
    void portalFailed(std::uint64_t generation, const QDBusError& error);
    void settle(HotKeyGrab grab);
    void closeSession(bool tellPortal);

    std::unique_ptr<GlobalHotKey> fallback_;
    QDBusConnection bus_;
    std::function<void()> onPressed_;
    // Answers to an earlier grab are dropped by their generation.
    std::uint64_t generation_ = 0;
    QString sessionPath_;
    HotKeyGrab state_;
    bool usingFallback_ = false;
};

} // namespace tovrin
