#pragma once

namespace tovrin {

// Whether the user asked the desktop to keep animations off (GNOME's
// "enable-animations" switch, which other GTK-based desktops share). False
// where the desktop keeps no such setting.
bool desktopPrefersReducedMotion();

} // namespace tovrin
