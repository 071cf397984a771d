#!/usr/bin/env bash
# Renders the images under docs/ offscreen: the design system's components
# and symbols, and the screen-capture helper's card, in the dark and the light
# scheme, the shell's status menu, panel window and tray icon, the settings
# pages (the mail and AI pages with sample accounts, rules and results),
# the panel in its states, a row's context menu and its inline editors, in
# both languages and schemes. Uses the test build (the one scripts/test.sh
# makes) unless TOVRIN_BUILD names another.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TOVRIN_BUILD:-build/test}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DTOVRIN_SANITIZE=ON
fi
cmake --build "$build" --target tovrin-design-gallery tovrin-permission-helper-gallery \
  tovrin-shell-gallery tovrin-settings-render tovrin-panel-gallery SettingsMailPagesRenderTest \
  InlineEditorRenderTest
mkdir -p docs
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$build/TovrinApp/tovrin-design-gallery" docs
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$build/TovrinApp/tovrin-permission-helper-gallery" docs
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$build/TovrinApp/tovrin-shell-gallery" docs
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$build/tests/settings/tovrin-settings-render" docs
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$build/TovrinApp/tovrin-panel-gallery" docs
TOVRIN_DOCS_DIR="$PWD/docs" ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen \
  "$build/tests/settings/SettingsMailPagesRenderTest"
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen TOVRIN_RENDER_DIR=docs \
  "$build/tests/panel/InlineEditorRenderTest"
echo "rendered into docs/"
