#pragma once

#include "platform/GlobalHotKey.hpp"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <array>
#include <cstdint>
#include <xcb/xcb.h>

namespace tovrin {

// Alt+Space grabbed on the root window of an X display. A passive grab
// matches its modifiers exactly, so the key is grabbed once for every
// combination of Caps Lock and Num Lock that may be on besides Alt.
class X11GlobalHotKey final : public GlobalHotKey, private QAbstractNativeEventFilter {
public:
    // The connection stays Qt's; events reach us through Qt's event loop.
    X11GlobalHotKey(xcb_connection_t* connection, xcb_window_t root);
    ~X11GlobalHotKey() override;

    HotKeyGrab grab(std::function<void()> onPressed) override;
    void release() override;

private:
    struct Masks {
        std::uint16_t alt = XCB_MOD_MASK_1;
        std::uint16_t numLock = XCB_MOD_MASK_2;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    Masks readModifierMasks() const;
    xcb_keycode_t spaceKeycode() const;
    // Alt alone and with every combination of Caps Lock and Num Lock.
    std::array<std::uint16_t, 4> modifierVariants() const;
    void ungrabVariants();

    xcb_connection_t* connection_;
    xcb_window_t root_;
    std::function<void()> onPressed_;
    xcb_keycode_t keycode_ = 0;
    Masks masks_;
    bool grabbed_ = false;
    // X repeats a held key as release/press pairs with one timestamp; only
    // the first press of a hold counts.
    xcb_timestamp_t lastReleaseTime_ = 0;
    // Presses are delivered from the event loop; queued deliveries die with us.
    QObject context_;
};

} // namespace tovrin
