// Start to tray icon, seen from outside the program as another X client sees
// it:
//   tovrin-tray-watch CLASS PROGRAM [ARGS...]    (on its display)
// Starts PROGRAM and prints the milliseconds from just before it is started
// to the moment the tray host takes in its icon: the tray host reparents the
// icon's window from the root window into its own (the system tray protocol's
// dock), which the root window's SubstructureNotify reports. CLASS is the
// instance part of the icon window's WM_CLASS. The program is then ended with
// SIGTERM and reaped.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> reply(T* raw) {
    return Reply<T>(raw, &std::free);
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "tovrin-tray-watch: %s\n", why.c_str());
    std::exit(1);
}

std::string instanceName(xcb_connection_t* connection, xcb_window_t window) {
    auto property = reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
        nullptr));
    if (!property) {
        return {};
    }
    const std::string value(static_cast<const char*>(xcb_get_property_value(property.get())),
                            std::size_t(xcb_get_property_value_length(property.get())));
    return value.c_str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fail("usage: tovrin-tray-watch CLASS PROGRAM [ARGS...]");
    }
    const std::string windowClass = argv[1];
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        fail("cannot connect to the X display");
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &events);
    // The selection must be in place before the program can dock.
    reply(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const Clock::time_point started = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        fail(std::string("cannot run ") + argv[2]);
    }
    const auto deadline = started + std::chrono::seconds(20);
    double docked = -1;
    while (docked < 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGTERM);
            fail("no tray icon within 20 s");
        }
        auto event = reply(xcb_poll_for_event(connection));
        if (!event) {
            if (xcb_connection_has_error(connection) != 0) {
                fail("the X connection broke");
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            continue;
        }
        if ((event->response_type & 0x7f) != XCB_REPARENT_NOTIFY) {
            continue;
        }
        const Clock::time_point now = Clock::now();
        const auto* notice = reinterpret_cast<xcb_reparent_notify_event_t*>(event.get());
        if (notice->event == root && notice->parent != root &&
            instanceName(connection, notice->window) == windowClass) {
            docked = std::chrono::duration<double, std::milli>(now - started).count();
        }
    }
    std::printf("%.2f\n", docked);
    std::fflush(stdout);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    xcb_disconnect(connection);
    return 0;
}
