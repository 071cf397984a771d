#pragma once

#include "platform/GlobalClickMonitor.hpp"

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <optional>
#include <xcb/xcb.h>

namespace tovrin {

// Button presses anywhere on an X display, from the X Input 2 raw events of
// the root window. Raw events go to every client that asked for them, so the
// program that was clicked still gets its press.
class X11GlobalClickMonitor final : public GlobalClickMonitor, private QAbstractNativeEventFilter {
public:
    X11GlobalClickMonitor(xcb_connection_t* connection, xcb_window_t root);
    ~X11GlobalClickMonitor() override;

    bool start(std::function<void()> onPress) override;
    void stop() override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool selectRawPresses(bool on);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    std::optional<std::uint8_t> inputOpcode_;
    std::function<void()> onPress_;
    bool running_ = false;
};

} // namespace tovrin
