/*
 * Picks the capture method from the kind of session and derives both the availability and the
 * capture object from that one choice. Nothing is cached, so each call decides afresh.
 */
#include "platform/ScreenCaptureAccess.hpp"

#include "platform/DesktopSession.hpp"
#include "platform/PortalScreenCapture.hpp"
#include "platform/X11ScreenCapture.hpp"

#include <QGuiApplication>

namespace tovrin::ScreenCaptureAccess {

Method method() {
    // Must come before the platform test: a Wayland session with Qt running on xcb would match
    // that one too.
    if (DesktopSession::isWayland()) {
        return Method::portal;
    }
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        return Method::x11Grab;
    }
    return Method::none;
}

Availability availability() {
    switch (method()) {
    case Method::x11Grab:
        return Availability::granted;
    case Method::portal:
        return PortalScreenCapture::isAvailable() ? Availability::granted
                                                  : Availability::noScreenshotPortal;
    case Method::none:
        break;
    }
    return Availability::noDisplay;
}

bool preflight() {
    return availability() == Availability::granted;
}

std::unique_ptr<ScreenCapture> makeScreenCapture() {
    switch (method()) {
    case Method::x11Grab:
        return std::make_unique<X11ScreenCapture>();
    // Built without asking whether the portal answers, so a non-null result does not mean that
    // availability() is granted.
    case Method::portal:
        return std::make_unique<PortalScreenCapture>();
    case Method::none:
        break;
    }
    return nullptr;
}

} // namespace tovrin::ScreenCaptureAccess
