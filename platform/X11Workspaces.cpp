/*
 * Writes and reads the two window properties that put a window on all workspaces. Both showOnAll()
 * and read() fetch Qt's X connection, resolve the property names to atoms and then work on the
 * window's native id. Atoms are cached across calls, while property values are fetched from the
 * server each time. Without an X11 connection both give up before touching the window.
 */
#include "platform/X11Workspaces.hpp"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace tovrin::X11Workspaces {

namespace {

template <class Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t* connection() {
    auto* application = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Null stands for "not running on X11"; both public functions test for it first.
    return application != nullptr ? application->connection() : nullptr;
}

struct Atoms {
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t sticky = XCB_ATOM_NONE;
    xcb_atom_t desktop = XCB_ATOM_NONE;
};

xcb_atom_t atomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    const ReplyPointer<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    // A failed request gives no reply and comes out as XCB_ATOM_NONE, which callers can test.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// An atom keeps its number for as long as the server runs, so the names are
// asked for once per connection, and in one round trip: each panel opening
// would otherwise wait on the server three times before the window is mapped.
Atoms atoms(xcb_connection_t* connection) {
    static const QGuiApplication* knownApplication = nullptr;
    static xcb_connection_t* knownConnection = nullptr;
    static Atoms known;
    // The application is compared as well as the connection, since a later application's
    // connection could have the same address.
    if (connection == knownConnection && qGuiApp == knownApplication) {
        return known;
    }
    const auto intern = [connection](const char* name) {
        return xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    };
    const xcb_intern_atom_cookie_t state = intern("_NET_WM_STATE");
    const xcb_intern_atom_cookie_t sticky = intern("_NET_WM_STATE_STICKY");
    const xcb_intern_atom_cookie_t desktop = intern("_NET_WM_DESKTOP");
    const Atoms names{atomOf(connection, state), atomOf(connection, sticky),
                      atomOf(connection, desktop)};
    // Only a complete set is remembered, so a failed lookup is tried again on the next call.
    if (names.state != XCB_ATOM_NONE && names.sticky != XCB_ATOM_NONE &&
        names.desktop != XCB_ATOM_NONE) {
        knownApplication = qGuiApp;
        knownConnection = connection;
        known = names;
    }
    return names;
}

ReplyPointer<xcb_get_property_reply_t> property(xcb_connection_t* connection, xcb_window_t window,
                                                xcb_atom_t name, xcb_atom_t type) {
    // The length counts 4-byte units: 1024 of them read at most 4096 bytes of the property from
    // its start.
    return {xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), nullptr),
            &std::free};
}

bool holdsAtom(const xcb_get_property_reply_t* reply, xcb_atom_t wanted) {
    // A property that is not set comes back with format 0 and no type, so it fails here, as does
    // one of another type.
    if (reply == nullptr || reply->format != 32 || reply->type != XCB_ATOM_ATOM) {
        return false;
    }
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The length is in bytes: 12 bytes make 3 atoms.
    const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
    for (int index = 0; index < count; ++index) {
        if (values[index] == wanted) {
            return true;
        }
    }
    return false;
}

} // namespace

bool showOnAll(QWindow& window) {
    xcb_connection_t* const x = connection();
    if (x == nullptr) {
        return false;
    }
    // winId() creates the native window if there is none yet, so this works before the first show.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const Atoms names = atoms(x);
    // A missing atom also gives false, before either property is written.
    if (names.state == XCB_ATOM_NONE || names.sticky == XCB_ATOM_NONE ||
        names.desktop == XCB_ATOM_NONE) {
        return false;
    }
    // Appending keeps the states already listed, and the check keeps repeated calls from adding
    // the atom twice.
    if (!holdsAtom(property(x, id, names.state, XCB_ATOM_ATOM).get(), names.sticky)) {
        xcb_change_property(x, XCB_PROP_MODE_APPEND, id, names.state, XCB_ATOM_ATOM, 32, 1,
                            &names.sticky);
    }
    const std::uint32_t desktop = allDesktops;
    // The desktop is a single number, so the old value is replaced.
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, names.desktop, XCB_ATOM_CARDINAL, 32, 1,
                        &desktop);
    // Neither change awaits a reply, so the flush is what sends them now.
    xcb_flush(x);
    return true;
}

std::optional<Hints> read(QWindow& window) {
    xcb_connection_t* const x = connection();
    if (x == nullptr) {
        return std::nullopt;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const Atoms names = atoms(x);
    Hints hints;
    hints.isSticky = holdsAtom(property(x, id, names.state, XCB_ATOM_ATOM).get(), names.sticky);
    const auto desktop = property(x, id, names.desktop, XCB_ATOM_CARDINAL);
    // The value is read only after its format, type and size are confirmed; otherwise desktop
    // stays empty.
    if (desktop && desktop->format == 32 && desktop->type == XCB_ATOM_CARDINAL &&
        xcb_get_property_value_length(desktop.get()) >= 4) {
        hints.desktop = *static_cast<const std::uint32_t*>(xcb_get_property_value(desktop.get()));
    }
    return hints;
}

} // namespace tovrin::X11Workspaces
