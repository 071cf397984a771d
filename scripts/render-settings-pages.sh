#!/usr/bin/env bash
# Renders the settings window's sync page and backup and CLI page offscreen
# into docs/, in English and Chinese, dark and light. Uses the test build
# unless TOVRIN_BUILD names another.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TOVRIN_BUILD:-build/test}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DTOVRIN_SANITIZE=ON
fi
cmake --build "$build" --target render-settings-pages
mkdir -p docs
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$build/tests/settings/render-settings-pages" docs
echo "rendered into docs/"
