#!/usr/bin/env bash
# Installs what is missing, builds Quobe and starts it; with no display it runs
# on a private virtual one. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh

BUILD_DIR=${QUOBE_BUILD_DIR:-_build-release}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOBE_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target quobe quobe_launcher

if [ -z "${DISPLAY:-}" ]; then
  . scripts/xvfb.sh
  quobe_start_xvfb
  echo "No display: Quobe runs on the virtual display $DISPLAY."
fi
"$BUILD_DIR/app/quobe" "$@"
