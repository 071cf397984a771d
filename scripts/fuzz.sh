#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 and runs each one for SECONDS
# (default 60) over a working copy of its seed corpus in fuzz/corpus/<Name>/.
# Stops with a failure at the first crash, leak or time-out, leaving the
# input that caused it in build/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

bash scripts/deps.sh fuzz

build=build/fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOVRIN_FUZZ=ON
# Only the fuzz targets (and the libraries they link), not the application.
targets=()
for source in fuzz/*Fuzz.cpp; do
  name=${source##*/}
  targets+=("fuzz_${name%Fuzz.cpp}")
done
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  program="$build/fuzz/$target"
  name=${target#fuzz_}
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$name" ] && cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  echo "== $name ($seconds s)"
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$build/" "$corpus"
done
