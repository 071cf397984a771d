#!/usr/bin/env bash
# Renders the images under docs/ offscreen: the design system's components
# and symbols, and the screen-capture helper's card, in the dark and the light
# scheme, the shell's status menu, panel window and tray icon, the settings
# pages (the mail and AI pages with sample accounts, rules and results),
# the panel in its states, a row's context menu and its inline editors, in
# both languages and schemes. The renderers run on a fixed clock and fixed
# sample data, so the same code gives the same bytes.
#
#   scripts/render-docs.sh           renders them into docs/, and removes the
#                                    images there that no renderer makes
#   scripts/render-docs.sh --check   renders them into a temporary folder and
#                                    fails when docs/ holds an image that
#                                    differs, is missing or is made by none
#
# Uses the test build (the one scripts/test.sh makes) unless TOVRIN_BUILD
# names another; builds the renderers first unless TOVRIN_RENDER_PREBUILT=1
# (the test that runs the check, after the build).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=write
case "${1:-}" in
  "") ;;
  --check) mode=check ;;
  *)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac

build=${TOVRIN_BUILD:-build/test}
if [ "${TOVRIN_RENDER_PREBUILT:-0}" != 1 ]; then
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
      -DTOVRIN_SANITIZE=ON
  fi
  cmake --build "$build" --target tovrin-design-gallery tovrin-permission-helper-gallery \
    tovrin-shell-gallery tovrin-settings-render tovrin-panel-gallery SettingsMailPagesRenderTest \
    InlineEditorRenderTest
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/images
runtime=$work/runtime
mkdir -p "$out" "$runtime"
chmod 700 "$runtime"

# The same surroundings on every machine: no desktop theme, style or scaling
# of the caller's session, one locale and one time zone for dates and times.
render() {
  env -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS \
    -u QT_ENABLE_HIGHDPI_SCALING -u QT_FONT_DPI -u QT_SCALE_FACTOR_ROUNDING_POLICY \
    LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS=detect_leaks=0 "$@"
}
render "$build/TovrinApp/tovrin-design-gallery" "$out"
render "$build/TovrinApp/tovrin-permission-helper-gallery" "$out"
render "$build/TovrinApp/tovrin-shell-gallery" "$out"
render "$build/tests/settings/tovrin-settings-render" "$out"
render "$build/TovrinApp/tovrin-panel-gallery" "$out"
render env TOVRIN_DOCS_DIR="$out" "$build/tests/settings/SettingsMailPagesRenderTest" --gtest_brief=1
render env TOVRIN_RENDER_DIR="$out" "$build/tests/panel/InlineEditorRenderTest" --gtest_brief=1

shopt -s nullglob
rendered=("$out"/*.png)
if [ "${#rendered[@]}" -eq 0 ]; then
  echo "render-docs.sh: the renderers made no image" >&2
  exit 1
fi

if [ "$mode" = check ]; then
  status=0
  for image in "${rendered[@]}"; do
    name=$(basename "$image")
    if [ ! -f "docs/$name" ]; then
      echo "docs/$name: rendered but not committed" >&2
      status=1
    elif ! cmp -s "$image" "docs/$name"; then
      echo "docs/$name: differs from its rendering" >&2
      status=1
    fi
  done
  for image in docs/*.png; do
    name=$(basename "$image")
    if [ ! -f "$out/$name" ]; then
      echo "$image: no renderer makes it any more" >&2
      status=1
    fi
  done
  if [ "$status" -ne 0 ]; then
    echo "the images under docs/ are not what the code renders: run scripts/render-docs.sh" \
      "and commit docs/" >&2
    exit 1
  fi
  echo "docs/ holds the ${#rendered[@]} images the code renders"
  exit 0
fi

mkdir -p docs
for image in docs/*.png; do
  if [ ! -f "$out/$(basename "$image")" ]; then
    rm "$image"
    echo "removed $image: no renderer makes it any more"
  fi
done
changed=0
for image in "${rendered[@]}"; do
  name=$(basename "$image")
  if ! cmp -s "$image" "docs/$name"; then
    cp "$image" "docs/$name"
    changed=$((changed + 1))
  fi
done
echo "rendered ${#rendered[@]} images into docs/ ($changed changed)"
