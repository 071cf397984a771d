#!/usr/bin/env bash
# Installs what is missing, builds Tovrin and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh run

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVRIN_TESTS=OFF
cmake --build "$build"

exec "$build/TovrinApp/tovrin-app" "$@"
