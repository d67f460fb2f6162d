#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test side by side; each window test
# starts a virtual display of its own. Extra arguments go to ctest, e.g. -R Variant.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each phase says how long it took, so that a slow run shows where its time went.
phase_start=$SECONDS
phase_done() {
  echo "-- $1 took $((SECONDS - phase_start)) s"
  phase_start=$SECONDS
}

scripts/setup-deps.sh
phase_done "installing what was missing"

BUILD_DIR=${QUOBE_BUILD_DIR:-_build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${QUOBE_BUILD_TYPE:-Debug} >/dev/null
phase_done "configuring"
cmake --build "$BUILD_DIR" -j "$(nproc)"
phase_done "building"

status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 300 -j "$(nproc)" "$@" || status=$?
phase_done "testing"
exit $status
