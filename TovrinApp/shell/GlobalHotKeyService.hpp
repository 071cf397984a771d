#pragma once

#include "platform/GlobalHotKey.hpp"

#include <QObject>
#include <functional>
#include <memory>

namespace tovrin {

// The application's use of the session-wide hot key Alt+Space: registered
// while the setting is on, its press runs the callback on the GUI thread,
// also while another program has the focus. When the desktop refuses the
// key, the last grab's outcome says why; a desktop that answers later (its
// portal) moves the outcome on, and `grabChanged` tells of it.
class GlobalHotKeyService : public QObject {
    Q_OBJECT

public:
    explicit GlobalHotKeyService(std::unique_ptr<GlobalHotKey> key, QObject* parent = nullptr);
    ~GlobalHotKeyService() override;

    // Drops an earlier registration first; the new callback replaces the old.
    HotKeyGrab registerHotKey(std::function<void()> callback);
    // The callback stays stored; harmless when nothing is registered.
    void unregisterHotKey();

    bool isRegistered() const { return registered_; }
    const HotKeyGrab& lastGrab() const { return lastGrab_; }

signals:
    // The desktop answered a pending grab, or changed the keys of a made one.
    void grabChanged(const tovrin::HotKeyGrab& grab);

private:
    std::unique_ptr<GlobalHotKey> key_;
    std::function<void()> callback_;
    bool registered_ = false;
    HotKeyGrab lastGrab_;
};

} // namespace tovrin
