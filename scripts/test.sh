#!/usr/bin/env bash
# Installs what is missing, builds Tovrin with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test (the real test servers
# included). Extra arguments go to ctest, e.g. `scripts/test.sh -L vault`.
# The package test installs the Debian package system-wide and removes it
# again; it runs only when named: `scripts/test.sh -L package`.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh test

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DTOVRIN_SANITIZE=ON -DTOVRIN_WERROR=ON
cmake --build "$build"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
unasked=(-LE package)
for argument in "$@"; do
  case "$argument" in *package*) unasked=() ;; esac
done
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "${unasked[@]}" "$@"
