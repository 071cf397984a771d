#!/usr/bin/env bash
# The application's figures as a user meets them, on an optimised build
# without sanitizers (build/bench):
#   bench/app-figures.sh [IDLE_SECONDS]     (default 60)
# - start-up to the tray icon and a tray click to the panel's first painted
#   frame, in process (bench_ShellStartup);
# - the hot key to the panel's first painted frame, from outside the real
#   program (tovrin-frame-watch: Alt+Space pressed with xdotool, timed from
#   the X server's raw key event to the first drawing of the panel window
#   that shows the card, as the DAMAGE extension reports it and GetImage
#   reads it back; bench/FrameWatch.cpp says how a frame is judged);
# - the panel's first frame and a tab switch on a large vault (bench_Panel);
# - the real program idle with 20 items after the panel was opened with the
#   hot key and closed again: CPU over IDLE_SECONDS, RSS, open file
#   descriptors and threads.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/app-process.sh

idle_seconds=${1:-60}
if [ -z "${TOVRIN_UNDER_X11:-}" ]; then
  build_app_programs bench_ShellStartup bench_Panel tovrin-frame-watch
fi
rerun_under_x11 "$0" "$@"

echo "== start-up and first panel frame"
"$build/bench/bench_ShellStartup" --benchmark_counters_tabular=true
echo "== panel"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_Panel" --benchmark_counters_tabular=true \
  --benchmark_filter='BM_ReopenPanel|BM_SwitchTab'

work=$(mktemp -d)
trap 'stop_app; rm -rf "$work"' EXIT
"$build/bench/tovrin-bench-vault" "$work" 20

echo "== hot key to first painted panel frame (20 items, real program, seen from outside)"
start_app "$work"
# Past the pre-warm (0.15 s after launch), as a user's first press would be.
sleep 1
"$build/bench/tovrin-frame-watch" 20
stop_app

echo "== idle"
start_app "$work"
xdotool key alt+space
sleep 1
xdotool key Escape
# Lets the pre-warm, the first reads and the closing settle.
sleep 3
read -r _ _ _ ticks_before < <(process_sample "$app_pid")
sleep "$idle_seconds"
read -r rss fds threads ticks_after < <(process_sample "$app_pid")
hz=$(getconf CLK_TCK)
awk -v t="$((ticks_after - ticks_before))" -v hz="$hz" -v s="$idle_seconds" -v rss="$rss" \
  -v fds="$fds" -v threads="$threads" 'BEGIN {
    printf "idle CPU over %d s: %.2f %% (%d ticks of 1/%d s)\n", s, 100 * t / hz / s, t, hz
    printf "idle RSS: %.1f MiB\nopen file descriptors: %d\nthreads: %d\n", rss / 1024, fds, threads
  }'
# What the resident pages are: most are the shared libraries' code (Qt, ICU,
# OpenSSL, GLib), which every Qt program on the desktop shares; the
# program's own memory is the anonymous part, and PSS charges it its share
# of the rest.
awk '/^RssAnon:/ {anon = $2} /^RssFile:/ {file = $2} /^RssShmem:/ {shmem = $2}
  END { printf "  of which anonymous %.1f MiB, file-backed %.1f MiB, shared memory %.1f MiB\n",
        anon / 1024, file / 1024, shmem / 1024 }' "/proc/$app_pid/status"
awk '/^Pss:/ { printf "  proportional set size (PSS): %.1f MiB\n", $2 / 1024 }' \
  "/proc/$app_pid/smaps_rollup"
