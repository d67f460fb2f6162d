# Sourced by the benchmarks that time the real program: clocks, the median, and starting the
# program on a project with a home of its own, waiting for its window.

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# quobe_run_program RUN_DIR TITLE PROGRAM PROJECT [VARIABLE=VALUE ...]
# Starts PROGRAM on PROJECT with RUN_DIR's home, configuration and runtime folders (its output in
# RUN_DIR/output.txt) and waits up to two minutes for the window titled TITLE; sets PROGRAM_PID and
# PROGRAM_WINDOW. When no window shows, the program is stopped and the call fails.
quobe_run_program() {
  local run=$1 title=$2 program=$3 project=$4
  shift 4
  mkdir -p "$run/home" "$run/config" "$run/runtime"
  chmod 700 "$run/runtime"
  env HOME="$run/home" XDG_CONFIG_HOME="$run/config" XDG_RUNTIME_DIR="$run/runtime" \
    GSETTINGS_BACKEND=memory "$@" "$program" "$project" </dev/null >"$run/output.txt" 2>&1 &
  PROGRAM_PID=$!
  PROGRAM_WINDOW=
  for _ in $(seq 1200); do
    PROGRAM_WINDOW=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
    [ -n "$PROGRAM_WINDOW" ] && break
    kill -0 "$PROGRAM_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$PROGRAM_WINDOW" ]; then
    echo "the program did not show the project (see $run/output.txt)" >&2
    kill "$PROGRAM_PID" 2>/dev/null; wait "$PROGRAM_PID" 2>/dev/null
    return 1
  fi
  # Opening is done once the window has been quiet for a moment.
  sleep 2
}
