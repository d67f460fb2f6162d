#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (GUI tests on
# a private virtual display). Extra arguments go to ctest, e.g. -R Variant.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh

BUILD_DIR=${QUOBE_BUILD_DIR:-_build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${QUOBE_BUILD_TYPE:-Debug} >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

. scripts/xvfb.sh
quobe_start_xvfb
ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 300 -j "$(nproc)" "$@"
