#!/usr/bin/env bash
# Runs a test program with an ordinary user's rights when started as root, so that tests of file
# and folder permissions see them applied (root passes every permission check and those tests
# would only skip). The user gets a scratch home and temporary folder of its own. A test that
# still skips fails the run: these tests are here to run.
set -euo pipefail
user=${QUOBE_TEST_USER:-nobody}
if [ "$(id -u)" != 0 ]; then
  exec "$@"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chown "$user" "$scratch"
chmod 0700 "$scratch"
output="$scratch.out"
set +e
setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups --reset-env \
  env HOME="$scratch" TMPDIR="$scratch" XDG_RUNTIME_DIR="$scratch" DISPLAY="${DISPLAY:-}" \
  NO_AT_BRIDGE=1 GDK_BACKEND=x11 "$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
set -e
if grep -q '^\[  SKIPPED \]' "$output"; then
  echo "Sorry, tests meant to run with an ordinary user's rights were skipped." >&2
  status=1
fi
rm -f "$output"
exit "$status"
