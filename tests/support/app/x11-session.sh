#!/usr/bin/env bash
# Runs a command on a display and a session bus of its own: Xvfb on a free
# display number, a private D-Bus session and a private XDG_RUNTIME_DIR, so
# that tests running side by side never meet.
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
export QT_QPA_PLATFORM=xcb
dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" "$@"
