#include "platform/DesktopServices.hpp"

#include "platform/DesktopSession.hpp"
#include "platform/PortalGlobalHotKey.hpp"
#include "platform/X11CompositorWatch.hpp"
#include "platform/X11GlobalClickMonitor.hpp"
#include "platform/X11GlobalHotKey.hpp"

#include <QGuiApplication>
#include <cstdlib>
#include <utility>

namespace tovrin {
namespace {

struct X11Display {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
};

// Empty when Qt runs on a platform plugin other than X11 or has no connection. The connection
// belongs to Qt, so holders must not close it or use it after the application object is gone.
std::optional<X11Display> x11Display() {
    auto* application = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (application == nullptr || application->connection() == nullptr) {
        return std::nullopt;
    }
    xcb_connection_t* connection = application->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) {
        return std::nullopt;
    }
    return X11Display{connection, screen->root};
}

class UnavailableGlobalHotKey final : public GlobalHotKey {
public:
    HotKeyGrab grab(std::function<void()>) override {
        // The callback is dropped, and the platform name goes along as the detail of the outcome.
        return {HotKeyGrab::Outcome::unavailable, QGuiApplication::platformName().toStdString()};
    }
    void release() override {}
};

class UnavailableGlobalClickMonitor final : public GlobalClickMonitor {
public:
    bool start(std::function<void()>) override { return false; }
    void stop() override {}
};

// A Wayland compositor draws every window itself; the offscreen platform
// keeps every pixel's alpha.
class AlwaysCompositing final : public CompositorWatch {
public:
    bool isCompositing() const override { return true; }
};

// The screen of DISPLAY (":0.1" is screen 1), which Qt opened.
int x11ScreenNumber() {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    const QByteArray name = qgetenv("DISPLAY");
    // An unset or unreadable DISPLAY falls back to screen 0, as does a name without a screen part:
    // ":1.2" gives 2, ":1" gives 0.
    const bool parsed = xcb_parse_display(name.constData(), &host, &display, &screen) != 0;
    // The parser allocates the host name and leaves freeing it to the caller; freeing null does
    // nothing.
    std::free(host);
    return parsed ? screen : 0;
}

std::unique_ptr<GlobalHotKey> makeX11GlobalHotKey() {
    if (const auto display = x11Display()) {
        return std::make_unique<X11GlobalHotKey>(display->connection, display->root);
    }
    return std::make_unique<UnavailableGlobalHotKey>();
}

} // namespace

// Under XWayland an X11 grab hears keys only while an X11 window has the
// focus; the portal hears them everywhere.
void sendPendingDisplayRequests() {
    if (const auto display = x11Display()) {
        // Flushing only writes out the buffer; it does not wait for the server to process the
        // requests.
        xcb_flush(display->connection);
    }
}

std::unique_ptr<GlobalHotKey> makeDesktopGlobalHotKey() {
    if (DesktopSession::isWayland()) {
        // The fallback handed over is itself the unavailable hot key when Qt has no X connection.
        return std::make_unique<PortalGlobalHotKey>(makeX11GlobalHotKey());
    }
    return makeX11GlobalHotKey();
}

std::unique_ptr<GlobalClickMonitor> makeDesktopGlobalClickMonitor() {
    if (const auto display = x11Display()) {
        return std::make_unique<X11GlobalClickMonitor>(display->connection, display->root);
    }
    return std::make_unique<UnavailableGlobalClickMonitor>();
}

std::unique_ptr<CompositorWatch> makeDesktopCompositorWatch() {
    if (const auto display = x11Display()) {
        return std::make_unique<X11CompositorWatch>(display->connection, x11ScreenNumber());
    }
    return std::make_unique<AlwaysCompositing>();
}

} // namespace tovrin
