# Sourced: starts one private X server for this run and exports DISPLAY.
# Several `xvfb-run -a` started together can pick the same display; asking the
# server for a free one (-displayfd) cannot.
quobe_start_xvfb() {
  local dispfile
  dispfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$dispfile" 2>/dev/null &
  QUOBE_XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$dispfile" ] && break
    sleep 0.1
  done
  if [ ! -s "$dispfile" ]; then
    echo "Sorry, the virtual X server did not start." >&2
    rm -f "$dispfile"
    return 1
  fi
  export DISPLAY=":$(head -n1 "$dispfile")"
  rm -f "$dispfile"
  export NO_AT_BRIDGE=1 GDK_BACKEND=x11
  trap 'kill ${QUOBE_WM_PID:-} ${QUOBE_XVFB_PID:-} 2>/dev/null || true' EXIT
}

# Starts a window manager on the display, as a user has one: focus, stacking
# and window sizes differ without it, and faults hide there. Waits until the
# manager has announced itself.
quobe_start_wm() {
  command -v openbox >/dev/null 2>&1 || { echo "Sorry, openbox is not installed." >&2; return 1; }
  openbox --sm-disable >/dev/null 2>&1 &
  QUOBE_WM_PID=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "Sorry, the window manager did not start." >&2
  return 1
}
