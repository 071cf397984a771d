#pragma once

namespace tovrin::DesktopSession {

// True in a Wayland session, also when this program runs on XWayland: what
// only the desktop may grant there (screen capture, keys pressed in other
// programs) goes through the desktop portal. Needs the QGuiApplication.
bool isWayland();

} // namespace tovrin::DesktopSession
