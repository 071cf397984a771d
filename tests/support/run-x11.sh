#!/bin/sh
# Runs one test program on an X display of its own (Xvfb) with a session bus
# and a runtime folder of its own, so that nothing of the machine's own
# desktop leaks in or out. Never a fixed display number: xvfb-run -a picks a
# free one.
set -eu
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT INT TERM
export XDG_RUNTIME_DIR="$runtime" XDG_SESSION_TYPE=x11 QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY || true
dbus-run-session -- xvfb-run -a -s "-screen 0 ${TOVRIN_XVFB_SCREEN:-1280x800x24} -nolisten tcp" "$@"
