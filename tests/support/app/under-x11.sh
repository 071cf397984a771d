#!/usr/bin/env bash
# Runs a command on a private X server and a private D-Bus session bus, with a
# private XDG_RUNTIME_DIR. Xvfb picks a free display itself (-displayfd), so
# tests may run in parallel without racing for a display number. With
# TOVRIN_TRAY=1 a tray host (trayer) is started first, so a tray icon has
# somewhere to dock. TOVRIN_XVFB_SCREEN sets the screen (default 1280x800x24).
#   under-x11.sh COMMAND [ARGS...]
set -euo pipefail

if [ -z "${TOVRIN_UNDER_X11:-}" ]; then
  runtime=$(mktemp -d /tmp/tovrin-x11-XXXXXX)
  chmod 700 "$runtime"
  export XDG_RUNTIME_DIR="$runtime" TOVRIN_UNDER_X11=1
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE DBUS_SESSION_BUS_ADDRESS
  # libxkbcommon-x11, which Qt's xcb plugin calls at start-up, hands strndup
  # reply buffers that carry no terminating NUL; strndup's bound makes that
  # valid, but AddressSanitizer's strict string checks report it.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0"
  status=0
  dbus-run-session -- "$0" "$@" || status=$?
  rm -rf "$runtime"
  exit "$status"
fi

exec 3< <(Xvfb -displayfd 1 -screen 0 "${TOVRIN_XVFB_SCREEN:-1280x800x24}" -nolisten tcp -nolisten unix-abstract 2>/dev/null & echo "pid $!")
read -r _ xvfb <&3
display=""
# Xvfb starts in well under a second; a loaded machine may take many.
read -r -t 30 display <&3 || true
if [ -z "$display" ]; then
  echo "under-x11.sh: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display"
cleanup() {
  [ -n "${tray:-}" ] && kill "$tray" 2>/dev/null
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

if [ "${TOVRIN_TRAY:-0}" = 1 ]; then
  trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
  tray=$!
  for _ in $(seq 400); do
    xwininfo -root -tree 2>/dev/null | grep -qi 'panel' && break
    sleep 0.05
  done
fi
status=0
"$@" || status=$?
exit "$status"
