#pragma once

#include "platform/GlobalClickMonitor.hpp"
#include "platform/GlobalHotKey.hpp"

#include <memory>

namespace tovrin {

// The implementations for the desktop this process runs on, chosen from Qt's
// platform plugin: X11 gets the xcb ones; Wayland and anything else get ones
// that report themselves unavailable. Needs the QGuiApplication.
std::unique_ptr<GlobalHotKey> makeDesktopGlobalHotKey();
std::unique_ptr<GlobalClickMonitor> makeDesktopGlobalClickMonitor();

} // namespace tovrin
