#!/usr/bin/env bash
# usage: scripts/deps.sh PURPOSE...
# Installs the Debian packages that Tovrin needs for these purposes:
#   deps.sh run      building and running the program (scripts/run.sh)
#   deps.sh test     that, and the tests with their servers (scripts/test.sh)
#   deps.sh bench    that, and the benchmarks (scripts/bench.sh)
#   deps.sh fuzz     that, and the fuzz targets (scripts/fuzz.sh)
#   deps.sh package  that, and the Debian package (scripts/package.sh)
# Only missing packages are installed; safe to run again. As an ordinary user
# without a working sudo it names what is missing and the command that installs
# it as root, and stops.
set -euo pipefail

usage() {
  sed -n '2,11s/^# \{0,1\}//p' "$0"
}

# What building and running the program needs.
run_packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # core libraries
  libssl-dev libicu-dev libcurl4-openssl-dev libasio-dev libsimdjson-dev libsystemd-dev
  # the desktop application: Qt 6 Widgets, D-Bus, xcb for the hot key and for watching the
  # compositing manager, QR decoding, fonts
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libgl-dev libxcb1-dev libxcb-keysyms1-dev
  libxcb-xinput-dev libxcb-xfixes0-dev
  libzxing-dev fonts-material-design-icons-iconfont fonts-noto-cjk fonts-noto-color-emoji
  # the device-owner check asks polkit
  polkitd
)

# In addition, what the tests need.
test_packages=(
  git clang-format
  libgtest-dev libgmock-dev openssl python3 dbus-daemon
  # the JSON reader's and writer's comparison oracle
  nlohmann-json3-dev
  # real servers the tests start on 127.0.0.1
  dovecot-imapd apache2 apache2-utils
  # tests of the real window, tray, clipboard and hot key; the test that reads the
  # panel window's shape
  xvfb xauth x11-utils xdotool xclip trayer libxcb-shape0-dev
  # the Debian package, its lint and the desktop files' validators
  dpkg-dev file lintian appstream desktop-file-utils man-db
)

# In addition, what the benchmarks need: the test servers and a display too.
bench_packages=(
  libbenchmark-dev nlohmann-json3-dev openssl python3 dbus-daemon
  dovecot-imapd apache2 apache2-utils
  xvfb xauth x11-utils xdotool trayer
  # the mail parser benchmark compares against GMime
  libgmime-3.0-dev
  # the benchmark that watches the panel's first frame from outside (DAMAGE, SHAPE)
  libxcb-damage0-dev libxcb-shape0-dev
)

# In addition, what making the Debian package needs.
package_packages=(
  dpkg-dev file
)

# In addition, what the fuzz targets need.
fuzz_packages=(
  clang-14 libclang-rt-14-dev nlohmann-json3-dev
)

[ $# -gt 0 ] || { usage >&2; exit 2; }
packages=("${run_packages[@]}")
for purpose in "$@"; do
  case "$purpose" in
    run) ;;
    test) packages+=("${test_packages[@]}") ;;
    bench) packages+=("${bench_packages[@]}") ;;
    fuzz) packages+=("${fuzz_packages[@]}") ;;
    package) packages+=("${package_packages[@]}") ;;
    -h | --help) usage; exit 0 ;;
    *) echo "deps.sh: unknown purpose '$purpose'" >&2; usage >&2; exit 2 ;;
  esac
done

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    sudo=(sudo -n)
  else
    echo "deps.sh: these Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root, then run this again:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
fi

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

"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends "${missing[@]}"
