#pragma once

#include <memory>

namespace tovrin {

class ScreenCapture;

// Whether this desktop lets the program capture the screen, and how. Linux
// has no permission to ask for: on X11 every client may read the screen; on
// Wayland only the desktop portal's screenshot service may, when there is
// one. Nothing here shows a prompt.
namespace ScreenCaptureAccess {

enum class Method {
    x11Grab, // an X11 session: the screens are read directly
    portal,  // a Wayland session: the desktop portal captures
    none     // no display to capture (for example the offscreen platform)
};

enum class Availability {
    granted,
    noScreenshotPortal, // a Wayland session whose desktop has no screenshot portal
    noDisplay
};

// Decided by the session, not by Qt's platform: under XWayland an X11 grab
// would see only the X clients' windows.
Method method();

Availability availability();

// The preflight: availability() == granted.
bool preflight();

// The capture for this session; null when there is none.
std::unique_ptr<ScreenCapture> makeScreenCapture();

} // namespace ScreenCaptureAccess
} // namespace tovrin
