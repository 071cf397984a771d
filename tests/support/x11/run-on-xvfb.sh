#!/bin/sh
# Runs one test program on a private X server inside a private D-Bus session,
# so that tests of the clipboard, the hot key and the tray meet real X11 and
# never the desktop of whoever runs them. xvfb-run -a picks a free display.
set -eu

runtime=$(mktemp -d "${TMPDIR:-/tmp}/tovrin-x11.XXXXXX") # mode 0700
trap 'rm -rf "$runtime"' EXIT INT TERM
export XDG_RUNTIME_DIR="$runtime"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

status=0
dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" "$@" || status=$?
exit "$status"
