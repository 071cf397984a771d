#pragma once

#include "platform/CompositorWatch.hpp"

#include <QAbstractNativeEventFilter>
#include <xcb/xcb.h>

namespace tovrin {

// An X display's compositing manager is whoever owns the selection
// _NET_WM_CM_S<screen> (EWMH, "Compositing Managers"); XFixes tells of every
// change of its owner, also when the owner dies without letting go.
class X11CompositorWatch final : public CompositorWatch, private QAbstractNativeEventFilter {
public:
    // The connection stays Qt's; events reach us through Qt's event loop.
    X11CompositorWatch(xcb_connection_t* connection, int screenNumber);
    ~X11CompositorWatch() override;

    bool isCompositing() const override { return compositing_; }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    xcb_connection_t* connection_;
    xcb_atom_t selection_ = XCB_NONE;
    // A window of our own that selects the events, so that no other selection
    // of them on this connection (Qt's own, on the root) is changed.
    xcb_window_t listener_ = XCB_NONE;
    std::uint8_t firstEvent_ = 0;
    bool compositing_ = false;
};

} // namespace tovrin
