#!/usr/bin/env bash
# The program resting on a project of 20,000 short sections, and saving it: the real program is
# started on the project (a fresh copy each run) under a private display with a window manager, and
# once its window shows the project the script measures
#   - idle CPU: the process's CPU time over SPAN seconds starting 2 s after the window showed,
#     with nobody touching it, over as long again after that (the program settled), then over as
#     long again with the pointer moving over the window (SPAN, 5 s unless set);
#   - Ctrl+S: the wall time from the key to "Project saved." in the status bar, each time after a
#     letter typed into an open section (median of three).
# The window probe runs quietly (QUOBE_PROBE_QUIET): its own polling would otherwise make the
# program go idle ten times a second. A probe that cannot (an older build's) polls as before.
# Both projects are measured: one whose sections carry their counts in their records, as the
# editor saves them, and one whose sections carry none, as after an import. Each figure is the
# median of RUNS runs. Given a second build directory (the program before a change), both run side
# by side on the same projects in the same run.
#
#   benchmarks/idle-large-project.sh [BUILD_DIR] [PEER_BUILD_DIR]
#
# BUILD_DIR holds the program, make_large_project and the tests' window probe (which reports the
# status bar's texts); build it in Release or RelWithDebInfo for figures:
#   cmake -S . -B _build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build _build-rel --target quobe make_large_project quobe_window_probe
set -uo pipefail
cd "$(dirname "$0")/.."

. benchmarks/program-runs.sh
quobe_bench_display wm
for tool in xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing (Debian package $tool)." >&2; exit 2; }
done

BUILD_DIR=${1:-_build-rel}
PEER_DIR=${2:-}
WORK=${WORK:-${TMPDIR:-/tmp}/quobe-idle}
SECTIONS=${SECTIONS:-20000}
RUNS=${RUNS:-3}
SPAN=${SPAN:-5}
TICKS=$(getconf CLK_TCK)

for dir in "$BUILD_DIR" $PEER_DIR; do
  for file in app/quobe tests/app/libquobe_window_probe.so; do
    [ -e "$dir/$file" ] || { echo "$dir/$file is missing: build quobe and quobe_window_probe there." >&2; exit 2; }
  done
done
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
[ -n "$PEER_DIR" ] && PEER_DIR=$(cd "$PEER_DIR" && pwd)
MAKER=$BUILD_DIR/benchmarks/make_large_project
[ -x "$MAKER" ] || { echo "$MAKER is missing: build make_large_project in $BUILD_DIR." >&2; exit 2; }

mkdir -p "$WORK"
# Every new document is stored in a transaction of its own: on a memory file system, where syncing
# costs nothing, the 20,000 of them take a minute rather than half an hour. The runs themselves use
# copies in WORK.
MAKE_DIR=$WORK
[ -d /dev/shm ] && [ -w /dev/shm ] && MAKE_DIR=$(mktemp -d /dev/shm/quobe-idle.XXXXXX)
for kind in counts nocounts; do
  if [ ! -f "$WORK/$kind/Large Project.quobe" ]; then
    echo "Writing the project of $SECTIONS sections ($kind) ..."
    mkdir -p "$WORK/$kind" "$MAKE_DIR/$kind"
    "$MAKER" "$MAKE_DIR/$kind/Large Project.quobe" "$SECTIONS" $([ $kind = counts ] && echo counts) || exit 1
    [ "$MAKE_DIR" = "$WORK" ] || mv "$MAKE_DIR/$kind/Large Project.quobe" "$WORK/$kind/"
  fi
done
[ "$MAKE_DIR" = "$WORK" ] || rm -rf "$MAKE_DIR"

saved_lines() {
  local n
  n=$(grep -c '^Project saved\.$' "$1" 2>/dev/null)
  echo "${n:-0}"
}
# Hands the window probe a request (select, type, ...) and waits until it has taken it (a minute at
# most: a busy program takes it late).
probe_request() {
  printf '%s\n' "$3" >"$1.$2"
  for _ in $(seq 6000); do
    [ -e "$1.$2" ] || return 0
    sleep 0.01
  done
  return 1
}

# One run of the program in BUILD on the project kind; prints "idle% moving% save_ms".
run_once() {
  local build=$1 kind=$2
  local run
  run=$(mktemp -d "$WORK/run.XXXXXX")
  cp "$WORK/$kind/Large Project.quobe" "$run/"
  quobe_run_program "$run" "Large Project - Quobe" "$build/app/quobe" "$run/Large Project.quobe" \
    LD_PRELOAD="$build/tests/app/libquobe_window_probe.so" QUOBE_PROBE_OUT="$run/probe" QUOBE_PROBE_QUIET=1 || return 1
  local pid=$PROGRAM_PID window=$PROGRAM_WINDOW
  local before after
  before=$(cpu_ticks "$pid"); sleep "$SPAN"; after=$(cpu_ticks "$pid")
  local idle
  idle=$(awk -v t=$((after - before)) -v hz="$TICKS" -v w="$SPAN" 'BEGIN { printf "%.1f", 100 * t / hz / w }')
  # As long again: on a loaded machine the first span can still hold the tail of the opening.
  before=$(cpu_ticks "$pid"); sleep "$SPAN"; after=$(cpu_ticks "$pid")
  local settled
  settled=$(awk -v t=$((after - before)) -v hz="$TICKS" -v w="$SPAN" 'BEGIN { printf "%.1f", 100 * t / hz / w }')

  # The pointer crossing the window back and forth, a step every 10 ms.
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  local x0=$((X + 20)) y0=$((Y + 60)) w=$((WIDTH - 40)) h=$((HEIGHT - 120))
  (
    end=$(( $(now_ms) + SPAN * 1000 ))
    step=0
    while [ "$(now_ms)" -lt "$end" ]; do
      step=$((step + 1))
      xdotool mousemove $((x0 + (step * 37) % w)) $((y0 + (step * 23) % h))
      sleep 0.01
    done
  ) &
  local mover=$!
  before=$(cpu_ticks "$pid"); wait "$mover"; after=$(cpu_ticks "$pid")
  local moving
  moving=$(awk -v t=$((after - before)) -v hz="$TICKS" -v w="$SPAN" 'BEGIN { printf "%.1f", 100 * t / hz / w }')

  # Each save has something to save: a letter typed into the first section, which the probe opens.
  probe_request "$run/probe" select "Scene 1" || { echo "the probe did not open a section" >&2; return 1; }
  xdotool windowactivate --sync "$window" 2>/dev/null
  local saves=()
  for _ in 1 2 3; do
    rm -f "$run/probe.typed"
    probe_request "$run/probe" type "x" || { echo "the probe did not type" >&2; return 1; }
    for _ in $(seq 500); do [ -e "$run/probe.typed" ] && break; sleep 0.01; done
    sleep 1
    local count start
    count=$(saved_lines "$run/probe.status")
    start=$(now_ms)
    xdotool key --clearmodifiers ctrl+s
    for _ in $(seq 15000); do
      [ "$(saved_lines "$run/probe.status")" -gt "$count" ] && break
      sleep 0.002
    done
    saves+=($(( $(now_ms) - start )))
  done
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  rm -rf "$run"
  echo "$idle $settled $moving $(printf '%s\n' "${saves[@]}" | median)"
}

# The medians of one build's runs (lines of run_once's figures on standard input) and every run.
report() {
  local build=$1
  local idles=() settleds=() movings=() saves=()
  while read -r idle settled moving save; do
    idles+=("$idle"); settleds+=("$settled"); movings+=("$moving"); saves+=("$save")
  done
  printf '   %-30s idle %5s %%, then %5s %% CPU, moving %5s %% CPU, Ctrl+S %5s ms   (runs: %s | %s | %s | %s)\n' \
    "$build" "$(printf '%s\n' "${idles[@]}" | median)" "$(printf '%s\n' "${settleds[@]}" | median)" \
    "$(printf '%s\n' "${movings[@]}" | median)" "$(printf '%s\n' "${saves[@]}" | median)" \
    "${idles[*]}" "${settleds[*]}" "${movings[*]}" "${saves[*]}"
}

echo "$SECTIONS sections; CPU over ${SPAN} s from 2 s after opening, then over ${SPAN} s more; medians of $RUNS runs; load: $(cut -d' ' -f1-3 /proc/loadavg)"
builds=("$BUILD_DIR")
[ -n "$PEER_DIR" ] && builds+=("$PEER_DIR")
for kind in counts nocounts; do
  case $kind in
    counts) echo "== sections whose records carry their counts" ;;
    nocounts) echo "== sections whose records carry no counts" ;;
  esac
  # The builds take turns, run by run, so that the machine's load falls on both alike.
  results=()
  for _ in $(seq "$RUNS"); do
    for i in "${!builds[@]}"; do
      figures=$(run_once "${builds[$i]}" "$kind") || exit 1
      results[$i]+="$figures"$'\n'
    done
  done
  for i in "${!builds[@]}"; do
    printf '%s' "${results[$i]}" | report "${builds[$i]}"
  done
done
