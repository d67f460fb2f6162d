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

# A window test drives a real window manager on a machine running many tests at once, and now and
# then the focus or a first paint comes late. When only a few window tests failed (fifteen at most),
# each runs once more on its own; the run passes only if they all pass then. The first failures
# stay in the log above and are named here, so a test that is flaky is seen and mended, not
# forgotten.
failed_log="$BUILD_DIR/Testing/Temporary/LastTestsFailed.log"
if [ "$status" -ne 0 ] && [ -s "$failed_log" ]; then
  failed_names=$(cut -d: -f2- "$failed_log")
  failed_count=$(wc -l < "$failed_log")
  if [ "$failed_count" -le 15 ] && ! grep -qv '\.gui\.' <<<"$failed_names"; then
    echo "-- these window tests failed and run once more, one at a time:"
    sed 's/^/--   /' <<<"$failed_names"
    status=0
    ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 300 --rerun-failed || status=$?
    if [ "$status" -eq 0 ]; then
      echo "-- they passed on their second run; the first failures are above"
    fi
    phase_done "running the failed window tests again"
  fi
fi
exit $status
