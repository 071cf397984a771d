#!/usr/bin/env bash
# Another CMake project takes the core in with add_subdirectory, links
# tovrin_core into a program of its own and runs it.
#   consumer-project.sh SOURCE_DIR [COMPILER_LAUNCHER]
set -euo pipefail
source_dir=$1
launcher=${2:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$source_dir/tests/scripts/consumer" -B "$work/build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DTOVRIN_SOURCE_DIR="$source_dir" \
  ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" --target consumer -j "${TOVRIN_CONSUMER_JOBS:-4}" >"$work/build.log" 2>&1 ||
  { tail -n 60 "$work/build.log"; exit 1; }
output=$("$work/build/consumer")
if [ "$output" != "Y29yZQ==" ]; then
  echo "the consumer printed '$output'" >&2
  exit 1
fi
