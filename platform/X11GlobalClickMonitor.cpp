#include "platform/X11GlobalClickMonitor.hpp"

#include <QCoreApplication>
#include <cstdlib>
#include <memory>
#include <xcb/xinput.h>

namespace tovrin {
namespace {

// Buttons 4 to 7 are the wheel's steps; scrolling is not a click.
bool isClickButton(std::uint32_t button) {
    return button < 4 || button > 7;
}

} // namespace

X11GlobalClickMonitor::X11GlobalClickMonitor(xcb_connection_t* connection, xcb_window_t root)
    : connection_(connection), root_(root) {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_input_id);
    if (extension != nullptr && extension->present != 0) {
        inputOpcode_ = extension->major_opcode;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalClickMonitor::~X11GlobalClickMonitor() {
    stop();
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

// Selects for the master devices only: Qt keeps its own selection on the
// root window for all devices, and a selection replaces the client's earlier
// one for the same window and device.
bool X11GlobalClickMonitor::selectRawPresses(bool on) {
    if (!inputOpcode_) {
        return false;
    }
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = on ? XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS : 0;
    const auto cookie = xcb_input_xi_select_events_checked(connection_, root_, 1, &mask.head);
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(connection_, cookie), &std::free);
    return !error;
}

bool X11GlobalClickMonitor::start(std::function<void()> onPress) {
    onPress_ = std::move(onPress);
    if (running_) {
        return true;
    }
    running_ = selectRawPresses(true);
    return running_;
}

void X11GlobalClickMonitor::stop() {
    if (!running_) {
        return;
    }
    running_ = false;
    selectRawPresses(false);
}

bool X11GlobalClickMonitor::nativeEventFilter(const QByteArray& eventType, void* message,
                                              qintptr*) {
    if (!running_ || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC) {
        return false;
    }
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
    if (generic->extension != *inputOpcode_ || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS) {
        return false;
    }
    const auto* press = static_cast<const xcb_input_raw_button_press_event_t*>(message);
    if (isClickButton(press->detail) && onPress_) {
        onPress_();
    }
    // Qt asked for none of these; it has nothing to do with them.
    return true;
}

} // namespace tovrin
