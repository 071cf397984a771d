/*
 * Tracks whether a compositing manager runs on one X screen by following the owner of that
 * screen's selection. The constructor checks for XFixes, interns the selection's atom, creates a
 * listener window, subscribes and reads the present owner; after that the native event filter
 * keeps the state current and reports only flips. When a step before the window fails, listener_
 * stays XCB_NONE, the state stays false and the destructor has nothing to undo.
 */
#include "platform/X11CompositorWatch.hpp"

#include <QCoreApplication>
#include <cstdlib>
#include <memory>
#include <string>
#include <xcb/xfixes.h>

namespace tovrin {
namespace {

// xcb hands out replies allocated with malloc that the caller must release, so they need free and
// not delete.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

const xcb_screen_t* screenAt(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // `rem` counts the screens left, the current one included, so a number past the last screen,
    // or a negative one, ends in nullptr.
    for (int index = 0; screens.rem > 0; ++index, xcb_screen_next(&screens)) {
        if (index == number) {
            return screens.data;
        }
    }
    return nullptr;
}

} // namespace

X11CompositorWatch::X11CompositorWatch(xcb_connection_t* connection, int screenNumber)
    : connection_(connection) {
    const xcb_screen_t* screen = screenAt(connection_, screenNumber);
    // This record belongs to the connection's cache and must not be freed, unlike the replies
    // below.
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
    if (screen == nullptr || xfixes == nullptr || !xfixes->present) {
        return;
    }
    // XFixes answers nothing before a client has said which version it speaks.
    XcbReply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        connection_, xcb_xfixes_query_version(connection_, 1, 0), nullptr));
    if (!version) {
        return;
    }
    firstEvent_ = xfixes->first_event;

    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber);
    // The 0 has the server create the atom when it does not exist yet, so a compositor that starts
    // later is noticed too.
    XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, name.size(), name.c_str()), nullptr));
    if (!atom) {
        return;
    }
    selection_ = atom->atom;

    listener_ = xcb_generate_id(connection_);
    // The window is never mapped; it exists only to receive the selection events and to tell them
    // from others in the filter.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, listener_, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_xfixes_select_selection_input(connection_, listener_, selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // Asked after selecting the events, so that no change falls between.
    XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, selection_), nullptr));
    // A failed query counts as no compositor, the same as a selection without an owner.
    compositing_ = owner && owner->owner != XCB_NONE;
    xcb_flush(connection_);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11CompositorWatch::~X11CompositorWatch() {
    if (listener_ == XCB_NONE) {
        return;
    }
    // The application object may already be gone at exit, and the filter registration with it.
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    xcb_destroy_window(connection_, listener_);
    xcb_flush(connection_);
}

bool X11CompositorWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events that a client sent, so it is masked off: with a first event of
    // 87, both 87 and 215 match.
    if ((event->response_type & 0x7f) != firstEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
        return false;
    }
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->window != listener_ || notify->selection != selection_) {
        return false;
    }
    // The destroy and close subtypes mean that the owner is gone, so they count as off whatever
    // the owner field holds. One compositor taking over from another keeps the state true and
    // reports nothing.
    const bool compositing = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
                             notify->owner != XCB_NONE;
    if (compositing != compositing_) {
        compositing_ = compositing;
        reportChanged(compositing_);
    }
    // Qt may watch the same selection for itself.
    return false;
}

} // namespace tovrin
