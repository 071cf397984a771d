#!/usr/bin/env bash
# The application's figures as a user meets them, on an optimised build
# without sanitizers (build/bench), beside what a bare Qt program costs in the
# same harness (tovrin-bare-tray, bench/BareTray.cpp):
#   bench/app-figures.sh [IDLE_SECONDS [RUNS]]     (default 60 and 11)
# - start to the tray icon, from outside (tovrin-tray-watch: from just before
#   the program is started to the tray host's taking in its icon), the real
#   program and the bare tray program in turn, RUNS pairs, with the ratio
#   pair by pair;
# - the hot key to the panel's first painted frame, from outside the real
#   program (tovrin-frame-watch: Alt+Space pressed with xdotool, timed from
#   the X server's raw key event to the first drawing of the panel window
#   that shows the card, as the DAMAGE extension reports it and GetImage
#   reads it back; bench/FrameWatch.cpp says how a frame is judged), beside
#   the bare program's window of the panel's size showing one rounded card on
#   the same key; once on the machine as it is and once with a CPU load on
#   every core but one;
# - the real program idle with 20 items after the panel was opened with the
#   hot key and closed again: CPU over IDLE_SECONDS, RSS, open file
#   descriptors and threads; beside it the bare tray program's RSS and the
#   floor's (tovrin-floor-tray, bench/FloorTray.cpp: the bare program plus
#   the vault's decryption and the panel's text, which the application
#   cannot do without);
# - in process: start-up and a tray click to the first frame
#   (bench_ShellStartup), the panel's first frame and a tab switch on a large
#   vault, and the painting of the settled panel alone beside the bare card's
#   (bench_Panel).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/app-process.sh

idle_seconds=${1:-60}
runs=${2:-11}
if [ -z "${TOVRIN_UNDER_X11:-}" ]; then
  build_app_programs bench_ShellStartup bench_Panel tovrin-frame-watch tovrin-bare-tray \
    tovrin-floor-tray tovrin-tray-watch
fi
rerun_under_x11 "$0" "$@"

bare="$build/bench/tovrin-bare-tray"
work=$(mktemp -d)
load_pids=()
stop_load() {
  for pid in "${load_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  load_pids=()
}
trap 'stop_load; stop_app; rm -rf "$work"' EXIT
"$build/bench/tovrin-bench-vault" "$work" 20

# "MEDIAN MIN MAX" of the numbers on standard input.
spread() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "nan nan nan"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.2f %.2f %.2f\n", m, v[1], v[NR] }'
}

echo "== start to tray icon, beside the bare Qt tray program ($runs pairs, 20 items)"
app_starts=() bare_starts=() start_ratios=()
for _ in $(seq "$runs"); do
  app=$(TOVRIN_DATA_DIR="$work" "$build/bench/tovrin-tray-watch" tovrin-app \
    "$build/TovrinApp/tovrin-app")
  plain=$("$build/bench/tovrin-tray-watch" tovrin-bare-tray "$bare")
  app_starts+=("$app")
  bare_starts+=("$plain")
  start_ratios+=("$(awk -v a="$app" -v b="$plain" 'BEGIN { printf "%.3f", a / b }')")
done
read -r median low high < <(printf '%s\n' "${app_starts[@]}" | spread)
echo "Tovrin:           median $median ms (min $low, max $high)"
read -r median low high < <(printf '%s\n' "${bare_starts[@]}" | spread)
echo "bare Qt tray:     median $median ms (min $low, max $high)"
read -r median low high < <(printf '%s\n' "${start_ratios[@]}" | spread)
echo "ratio pair by pair: median ${median}x (min $low, max $high)"

# The median of later openings that tovrin-frame-watch prints, in ms.
later_median() {
  sed -n 's/^later openings.*median \([0-9.]*\) ms.*/\1/p'
}

# Both programs' hot key to first frame, one after the other; prints both
# and their ratio.
frames_beside_bare() {
  local app plain out
  start_app "$work"
  # Past the pre-warm (0.15 s after launch), as a user's first press would be.
  sleep 1
  out=$("$build/bench/tovrin-frame-watch" 20)
  echo "Tovrin: $out"
  app=$(later_median <<<"$out")
  stop_app
  "$bare" --card >/dev/null 2>&1 &
  app_pid=$!
  sleep 1
  out=$("$build/bench/tovrin-frame-watch" 20 tovrin-bare-tray)
  echo "bare: $out"
  plain=$(later_median <<<"$out")
  stop_app
  awk -v a="$app" -v b="$plain" 'BEGIN {
    printf "Tovrin %.1f ms, bare Qt card window %.1f ms: %.2fx\n", a, b, a / b }'
}

echo "== hot key to first painted frame, beside a bare window of the panel's size (20 openings each)"
echo "-- the machine as it is"
frames_beside_bare
cores=$(nproc)
echo "-- with a CPU load on $((cores - 1)) of $cores cores"
for _ in $(seq $((cores - 1))); do
  sh -c 'while :; do :; done' &
  load_pids+=($!)
done
frames_beside_bare
stop_load

# "RSS_KIB ANONYMOUS_KIB" of PID.
resident() {
  awk '/^VmRSS:/ {rss = $2} /^RssAnon:/ {anon = $2} END {print rss, anon}' "/proc/$1/status"
}

echo "== idle"
"$bare" >/dev/null 2>&1 &
app_pid=$!
sleep 4
read -r bare_rss bare_anon < <(resident "$app_pid")
stop_app
"$build/bench/tovrin-floor-tray" "$work" >/dev/null 2>&1 &
app_pid=$!
sleep 4
read -r floor_rss floor_anon < <(resident "$app_pid")
stop_app
start_app "$work"
xdotool key alt+space
sleep 1
xdotool key Escape
# Lets the pre-warm, the first reads and the closing settle.
sleep 3
read -r _ _ _ ticks_before < <(process_sample "$app_pid")
sleep "$idle_seconds"
read -r rss fds threads ticks_after < <(process_sample "$app_pid")
read -r _ anon < <(resident "$app_pid")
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
awk -v rss="$rss" -v anon="$anon" -v brss="$bare_rss" -v banon="$bare_anon" \
  -v frss="$floor_rss" -v fanon="$floor_anon" 'BEGIN {
  printf "bare Qt tray idle RSS: %.1f MiB (anonymous %.1f MiB)\n", brss / 1024, banon / 1024
  printf "RSS ratio: %.2fx\n", rss / brss
  printf "floor (bare + vault decryption + panel text) idle RSS: %.1f MiB", frss / 1024
  printf " (anonymous %.1f MiB): %.2fx the bare\n", fanon / 1024, frss / brss
  printf "of the 1.35x budget, %.1f MiB over the bare, the floor takes %.1f MiB", 0.35 * brss / 1024,
    (frss - brss) / 1024
  printf " and leaves %.1f MiB for the rest of the program, which takes %.1f MiB\n",
    (1.35 * brss - frss) / 1024, (rss - frss) / 1024 }'
stop_app

echo "== start-up and first panel frame, in process"
"$build/bench/bench_ShellStartup" --benchmark_counters_tabular=true
echo "== panel"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_Panel" --benchmark_counters_tabular=true \
  --benchmark_filter='BM_ReopenPanel|BM_SwitchTab|BM_PaintSettledPanel'
