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
  trap 'kill $QUOBE_XVFB_PID 2>/dev/null || true' EXIT
}
