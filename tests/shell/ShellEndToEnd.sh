#!/usr/bin/env bash
# The real program on a real display with a tray host, driven like a person
# would: tray click, Escape, the hot key, the status menu's Quit, SIGTERM,
# a second start with and without a tray, and a start without a session bus.
#   ShellEndToEnd.sh APP SHELL_TEST_VAULT   (inside tests/support/app/under-x11.sh)
set -euo pipefail
app=$1
vault_tool=$2

work=$(mktemp -d)
export TOVRIN_DATA_DIR="$work/data"
# Qt's own allocations at exit are not ours to report here; the unit tests
# check for leaks.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

# Polls CMD until it succeeds, for at most 20 s: as long as a loaded machine
# may need, and no longer than it takes.
wait_for() {
  local deadline=$((SECONDS + 20))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# The program's tray icon, embedded in trayer's panel: "X Y" of its centre.
tray_icon_centre() {
  local panel
  panel=$(xdotool search --name '^panel$' 2>/dev/null | head -1) || return 1
  [ -n "$panel" ] || return 1
  xwininfo -tree -id "$panel" | awk '/"tovrin-app" "Tovrin"/ {
      split($0, parts, " +"); n = split($NF, abs, "+");
      for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, size, "[x+]") }
      print abs[2] + int(size[1] / 2), abs[3] + int(size[2] / 2); found = 1; exit }
      END { exit !found }'
}
tray_icon_shown() { tray_icon_centre >/dev/null; }
tray_icon_count() {
  local panel
  panel=$(xdotool search --name '^panel$' 2>/dev/null | head -1)
  xwininfo -tree -id "$panel" | grep -c '"tovrin-app" "Tovrin"'
}

# The panel window is mapped: the program's 368 x 444 window (its card alone,
# as Xvfb runs no compositing manager).
panel_shown() {
  local window
  for window in $(xdotool search --onlyvisible --name '^Tovrin$' 2>/dev/null); do
    xwininfo -id "$window" | grep -q 'Width: 368' && return 0
  done
  return 1
}
panel_hidden() { ! panel_shown; }
# Shown and holding the keyboard focus (which follows the mapping by a moment).
panel_focused() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  xwininfo -id "$focus" 2>/dev/null | grep -q 'Width: 368'
}

owns_bus_name() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:io.tovrin.Tovrin 2>/dev/null | grep -q 'boolean true'
}

start_app() {
  "$app" &
  app_pid=$!
  pids+=("$app_pid")
}

expect_exit_zero() {
  local status=0
  wait "$1" || status=$?
  [ "$status" -eq 0 ] || fail "$2 ended with status $status"
}

"$vault_tool" write "$TOVRIN_DATA_DIR" || fail "cannot write the test vault"
trayer --edge top --align right --widthtype request --height 24 --SetDockType true &
tray_pid=$!
pids+=("$tray_pid")
wait_for xdotool search --name '^panel$' >/dev/null || fail "trayer did not start"

step "start: the tray icon appears"
start_app
wait_for tray_icon_shown || fail "no tray icon"
read -r icon_x icon_y < <(tray_icon_centre)

step "a click on the icon opens the panel"
xdotool mousemove "$icon_x" "$icon_y" click 1
wait_for panel_focused || fail "the click did not open the panel"

step "a second click on the icon closes it, a third opens it again"
sleep 0.2
xdotool click 1
wait_for panel_hidden || fail "the second click did not close the panel"
# Past the double-click interval, as for the second click.
sleep 0.5
xdotool click 1
wait_for panel_focused || fail "the third click did not open the panel"

step "a click elsewhere on the desktop closes it"
sleep 0.2
xdotool mousemove 100 700 click 1
wait_for panel_hidden || fail "a click outside did not close the panel"

step "Escape closes it"
xdotool mousemove "$icon_x" "$icon_y" click 1
wait_for panel_focused || fail "the click did not open the panel"
xdotool key Escape
wait_for panel_hidden || fail "Escape did not close the panel"

step "Alt+Space opens it"
xdotool key alt+space
wait_for panel_focused || fail "Alt+Space did not open the panel"
xdotool key Escape
wait_for panel_hidden || fail "Escape did not close the panel"

step "the status menu's Quit ends the program"
# The icon opens its menu while it handles the press, before it reads the
# keys that follow: they reach the menu through the icon under the pointer
# until the menu holds the keyboard, and straight after that.
xdotool mousemove "$icon_x" "$icon_y" click 3
# Up from no selection picks the last entry, Quit.
xdotool key Up Return
expect_exit_zero "$app_pid" "Quit"
"$vault_tool" check "$TOVRIN_DATA_DIR" || fail "the vault is not intact after Quit"

step "SIGTERM ends it too"
start_app
wait_for tray_icon_shown || fail "no tray icon after a restart"
kill -TERM "$app_pid"
expect_exit_zero "$app_pid" "SIGTERM"
"$vault_tool" check "$TOVRIN_DATA_DIR" || fail "the vault is not intact after SIGTERM"

step "with a tray host, a second start shows the running one's panel and stays out of the tray"
start_app
first_pid=$app_pid
wait_for tray_icon_shown || fail "no tray icon for the first program"
"$app" || fail "the second start failed"
kill -0 "$first_pid" || fail "the first program is gone"
wait_for panel_shown || fail "the second start did not show the first one's panel"
[ "$(tray_icon_count)" -eq 1 ] || fail "the tray holds $(tray_icon_count) icons"
kill -TERM "$first_pid"
expect_exit_zero "$first_pid" "SIGTERM of the first program"

step "without a session bus it runs alone"
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" "$app" &
app_pid=$!
pids+=("$app_pid")
wait_for tray_icon_shown || fail "no tray icon without a session bus"
kill -TERM "$app_pid"
expect_exit_zero "$app_pid" "SIGTERM without a session bus"

step "without a tray host, a second start shows the running one's panel"
kill "$tray_pid"
wait "$tray_pid" 2>/dev/null || true
start_app
first_pid=$app_pid
wait_for owns_bus_name || fail "the first program did not take its bus name"
panel_hidden || fail "the panel opened by itself"
"$app" || fail "the second start failed"
kill -0 "$first_pid" || fail "the first program is gone"
wait_for panel_shown || fail "the second start did not show the first one's panel"
kill -TERM "$first_pid"
expect_exit_zero "$first_pid" "SIGTERM of the first program"

echo "PASS"
