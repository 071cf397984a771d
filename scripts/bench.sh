#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them all, or those named:
# `scripts/bench.sh [NAME...]` (NAME as in bench/<NAME>Bench.cpp).
# The test servers some benchmarks talk to are started first, on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVRIN_BENCH=ON -DTOVRIN_TESTS=OFF
cmake --build "$build"

servers="$build/servers"
mkdir -p "$servers"
started=()
stop_servers() {
  for script in "${started[@]}"; do bash "$script" stop "$servers" || true; done
}
trap stop_servers EXIT
# The benchmarks' Dovecot keeps its processes ready, so that a sync of many
# accounts measures the client rather than the server's forking.
for script in tests/servers/*.sh; do
  [ -e "$script" ] || continue
  DOVECOT_READY_PROCESSES=16 bash "$script" start "$servers"
  started+=("$script")
done

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for program in "$build"/bench/bench_*; do names+=("${program##*/bench_}"); done
fi
# Benchmarks that read the screen get a private X server of their own, the
# size of a large desktop monitor.
needs_x11() { [ "$1" = QrScan ]; }
for name in "${names[@]}"; do
  echo "== $name"
  runner=()
  # The shell's start-up needs a display with a tray host.
  if [ "$name" = ShellStartup ]; then
    runner=(env TOVRIN_TRAY=1 tests/support/app/under-x11.sh)
  elif needs_x11 "$name"; then
    runner=(env TOVRIN_XVFB_SCREEN=2560x1440x24 tests/support/app/under-x11.sh)
  fi
  TOVRIN_SERVERS_DIR="$servers" "${runner[@]}" "$build/bench/bench_$name" --benchmark_counters_tabular=true
done
