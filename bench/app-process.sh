# Shared by bench/app-figures.sh and bench/soak.sh (sourced, not run): builds
# the optimised program and the vault tool, runs the program on a private
# display with a tray host, and reads its footprint from /proc.

build=${TOVRIN_BENCH_BUILD:-build/bench}

build_app_programs() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVRIN_BENCH=ON -DTOVRIN_TESTS=OFF \
    >/dev/null
  cmake --build "$build" --target tovrin-app tovrin-bench-vault "$@"
}

# Runs the calling script again on a private X server and session bus with a
# tray host, unless it is already there.
rerun_under_x11() {
  if [ -z "${TOVRIN_UNDER_X11:-}" ]; then
    exec env TOVRIN_TRAY=1 tests/support/app/under-x11.sh bash "$@"
  fi
}

# The program's icon is docked in the tray host's panel.
tray_icon_shown() {
  local panel
  panel=$(xdotool search --name '^panel$' 2>/dev/null | head -1)
  [ -n "$panel" ] && xwininfo -tree -id "$panel" | grep -q '("tovrin-app" "Tovrin")'
}

wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# Starts the program on DATA_DIR and waits for its tray icon; sets app_pid.
start_app() {
  TOVRIN_DATA_DIR=$1 "$build/TovrinApp/tovrin-app" >/dev/null 2>&1 &
  app_pid=$!
  wait_until 10 tray_icon_shown || { echo "no tray icon" >&2; return 1; }
}

stop_app() {
  kill -TERM "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
}

# "RSS_KIB FDS THREADS CPU_TICKS" of PID (CPU_TICKS: user + system, in
# clock ticks).
process_sample() {
  local pid=$1 rss threads ticks fds
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  threads=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")
  # Fields 14 and 15 after the command name, which may hold spaces.
  ticks=$(sed 's/^.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}')
  fds=$(find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 | wc -l)
  echo "$rss $fds $threads $ticks"
}
