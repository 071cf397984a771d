#!/usr/bin/env bash
# Builds the Debian package: build/package/tovrin_<version>_<arch>.deb, from
# the optimised build in build/release (the one scripts/run.sh and CI make;
# TOVRIN_BUILD names another). Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh package >&2

build=${TOVRIN_BUILD:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >&2
# Only what the package holds; the tests and tools of the build are not needed.
cmake --build "$build" --target tovrin-app tovrin-man-page tovrin-changelog >&2
mkdir -p build/package
cpack --config "$build/CPackConfig.cmake" >&2
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
echo "$PWD/build/package/tovrin_${version}_$(dpkg --print-architecture).deb"
