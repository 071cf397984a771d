#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them all, or those named:
# `scripts/bench.sh [NAME...]` (NAME as in bench/<NAME>Bench.cpp). Only the
# named benchmarks are built, and only the test servers they talk to are
# started first, on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/.."

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in bench/*Bench.cpp; do
    name=${source##*/}
    names+=("${name%Bench.cpp}")
  done
fi
for name in "${names[@]}"; do
  if [ ! -f "bench/${name}Bench.cpp" ]; then
    echo "bench.sh: no benchmark $name (bench/${name}Bench.cpp)" >&2
    exit 2
  fi
done

bash scripts/deps.sh bench

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVRIN_BENCH=ON -DTOVRIN_TESTS=OFF
cmake --build "$build" --target "${names[@]/#/bench_}"

# A benchmark names the servers it reads as serverEnvironment("<server>"),
# each one a tests/servers/<server>.sh.
servers_needed=()
for name in "${names[@]}"; do
  while read -r server; do
    servers_needed+=("$server")
  done < <(grep -o 'serverEnvironment("[a-z]*")' "bench/${name}Bench.cpp" | sed 's/.*("\(.*\)")/\1/')
done

servers="$build/servers"
mkdir -p "$servers"
started=()
stop_servers() {
  for script in "${started[@]}"; do bash "$script" stop "$servers" || true; done
}
trap stop_servers EXIT
# The benchmarks' Dovecot keeps its processes ready, so that a sync of many
# accounts measures the client rather than the server's forking.
for server in $(printf '%s\n' "${servers_needed[@]}" | sort -u); do
  script=tests/servers/$server.sh
  DOVECOT_READY_PROCESSES=16 bash "$script" start "$servers"
  started+=("$script")
done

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
