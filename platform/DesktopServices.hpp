#pragma once

#include "platform/CompositorWatch.hpp"
#include "platform/GlobalClickMonitor.hpp"
#include "platform/GlobalHotKey.hpp"

#include <memory>

namespace tovrin {

// The implementations for the desktop this process runs on, chosen from Qt's
// platform plugin and the session: X11 gets the xcb ones; the hot key of a
// Wayland session goes through the desktop portal (with the xcb grab behind
// it where the portal offers no global shortcuts); anything else gets ones
// that report themselves unavailable (and a compositor that is always
// there). Needs the QGuiApplication.
std::unique_ptr<GlobalHotKey> makeDesktopGlobalHotKey();
std::unique_ptr<GlobalClickMonitor> makeDesktopGlobalClickMonitor();
std::unique_ptr<CompositorWatch> makeDesktopCompositorWatch();

// Sends the requests Qt holds buffered for the X server now rather than when
// the event loop next waits, so that work queued before that wait does not
// hold them back; nothing on other platforms.
void sendPendingDisplayRequests();

} // namespace tovrin
