#!/usr/bin/env bash
# Renders the images under docs/ offscreen: the design system's components
# and symbols in the dark and the light scheme, the shell's status menu,
# panel window and tray icon, the screen-capture helper's card, and the
# panel in its states and its inline editors. Uses the test build (the one
# scripts/test.sh makes) unless TOVRIN_BUILD names another.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TOVRIN_BUILD:-build/test}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DTOVRIN_SANITIZE=ON
fi
cmake --build "$build" --target tovrin-design-gallery tovrin-shell-gallery \
  tovrin-permission-helper-gallery tovrin-panel-gallery InlineEditorRenderTest
mkdir -p docs
for gallery in design shell permission-helper panel; do
  ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$build/TovrinApp/tovrin-$gallery-gallery" docs
done
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen TOVRIN_RENDER_DIR=docs \
  "$build/tests/panel/InlineEditorRenderTest"
echo "rendered into docs/"
