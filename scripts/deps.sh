#!/usr/bin/env bash
# Installs the Debian packages that building, testing, benchmarking and running
# Tovrin need. Only missing packages are installed; safe to run again.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git clang-14 libclang-rt-14-dev clang-format
  # core libraries
  libssl-dev libicu-dev libcurl4-openssl-dev libasio-dev nlohmann-json3-dev libsystemd-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libgmime-3.0-dev openssl python3 dbus-daemon
  # real servers the tests start on 127.0.0.1
  dovecot-imapd apache2 apache2-utils
  # the desktop application: Qt 6 Widgets, D-Bus, xcb for the hot key and for watching the
  # compositing manager, QR decoding, fonts
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libgl-dev libxcb1-dev libxcb-keysyms1-dev
  libxcb-xinput-dev libxcb-xfixes0-dev
  libzxing-dev fonts-material-design-icons-iconfont fonts-noto-cjk fonts-noto-color-emoji
  # tests of the real window, tray, clipboard and hot key
  xvfb xauth x11-utils xdotool xclip trayer
  # the benchmark that watches the panel's first frame from outside (DAMAGE); the test that
  # reads the panel window's shape
  libxcb-damage0-dev libxcb-shape0-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# The server packages would otherwise start system-wide daemons on their
# standard ports; the tests start their own instances instead.
policy=/usr/sbin/policy-rc.d
placed_policy=false
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee "$policy" >/dev/null
  "${sudo[@]}" chmod 755 "$policy"
  placed_policy=true
fi
cleanup() { if $placed_policy; then "${sudo[@]}" rm -f "$policy"; fi; }
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
