/*
 * Detects a Wayland session; any one sign suffices, since under XWayland Qt's platform name is not
 * "wayland".
 */
#include "platform/DesktopSession.hpp"

#include <QGuiApplication>

namespace tovrin::DesktopSession {

bool isWayland() {
    return QGuiApplication::platformName() == QLatin1String("wayland") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace tovrin::DesktopSession
