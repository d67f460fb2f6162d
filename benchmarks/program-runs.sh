# Sourced by the benchmarks that time whole processes: clocks, the median, a command under GNU time
# with its warm-up and measured runs (WORK and RUNS set by the caller), and starting the program on
# a project with a home of its own, waiting for its window; and the large test book they share.

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# quobe_bench_display [wm]
# Opening a project takes the toolkit's display: without one a private one is started (with the
# window manager when asked, for runs of the real program). Also checks for GNU time.
quobe_bench_display() {
  if [ -z "${DISPLAY:-}" ]; then
    . scripts/xvfb.sh
    quobe_start_xvfb || exit 2
    if [ "${1:-}" = wm ]; then quobe_start_wm || exit 2; fi
  fi
  [ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is missing: install the Debian package time." >&2; exit 2; }
}

# quobe_run_program RUN_DIR TITLE PROGRAM PROJECT [VARIABLE=VALUE ...]
# Starts PROGRAM on PROJECT with RUN_DIR's home, configuration and runtime folders (its output in
# RUN_DIR/output.txt) and waits up to two minutes for the window titled TITLE; sets PROGRAM_PID and
# PROGRAM_WINDOW. When no window shows, the program is stopped and the call fails.
quobe_run_program() {
  local run=$1 title=$2 program=$3 project=$4
  shift 4
  mkdir -p "$run/home" "$run/config/Vantelle Software" "$run/runtime"
  chmod 700 "$run/runtime"
  # A user who has been through the setup wizard and turned the tips off: at a first start
  # either would stand in front of the project.
  local conf="$run/config/Vantelle Software/Quobe3.conf"
  grep -q '^SetupWizardRunLastVersion=' "$conf" 2>/dev/null ||
    printf '[General]\nSetupWizardRunLastVersion=313\nShowTipOnStartUp=0\n' >>"$conf"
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

# A command under GNU time; prints "wall_ms cpu_ms peak_kib".
run_command_once() {
  local report="$WORK/time.txt"
  /usr/bin/time -v -o "$report" "$@" >"$WORK/last-run.log" 2>&1 || { echo "failed: $* (see $WORK/last-run.log)" >&2; return 1; }
  awk -F': ' '
    /Elapsed \(wall clock\) time/ {
      n = split($NF, part, ":"); s = 0
      for (i = 1; i <= n; i++) s = s * 60 + part[i]
      wall = s
    }
    /User time/ { user = $NF }
    /System time/ { sys = $NF }
    /Maximum resident set size/ { rss = $NF }
    END { printf "%d %d %d\n", wall * 1000, (user + sys) * 1000, rss }' "$report"
}

# The warm-up and RUNS runs of one way; prints the medians and every run and leaves the median
# wall time in MEDIAN_WALL (empty when a run failed).
measure() {
  local name=$1
  shift
  MEDIAN_WALL=
  "$@" >/dev/null || { printf '   %-44s the warm-up run failed\n' "$name"; return; }
  local walls=() cpus=() peaks=()
  for _ in $(seq "$RUNS"); do
    local figures
    figures=$("$@") || { printf '   %-44s a measured run failed\n' "$name"; return; }
    read -r wall cpu peak <<<"$figures"
    walls+=("$wall"); cpus+=("$cpu"); peaks+=("$peak")
  done
  MEDIAN_WALL=$(printf '%s\n' "${walls[@]}" | median)
  printf '   %-44s wall %6s ms, CPU %6s ms, peak %6.1f MiB   (wall of each run: %s)\n' "$name" \
    "$MEDIAN_WALL" "$(printf '%s\n' "${cpus[@]}" | median)" \
    "$(awk -v k="$(printf '%s\n' "${peaks[@]}" | median)" 'BEGIN { print k / 1024 }')" "${walls[*]}"
}

# use_book CHAPTERS
# Makes the test book of CHAPTERS chapters under WORK when it is missing (with make_test_book of
# BUILD_DIR) and points BOOK_DIR, PROJECT, HTML (its HTML twin) and WORDS at it.
use_book() {
  BOOK_DIR="$WORK/book-$1"
  PROJECT="$BOOK_DIR/Test Book.quobe"
  HTML="$BOOK_DIR/html/index.html"
  if [ ! -f "$PROJECT" ] || [ ! -f "$HTML" ] || [ ! -f "$BOOK_DIR/counts.txt" ]; then
    echo "Writing the test book of $1 chapters into $BOOK_DIR ..."
    rm -rf "$BOOK_DIR"
    "$BUILD_DIR/benchmarks/make_test_book" "$BOOK_DIR" "$1" >"$WORK/counts.txt" || return 1
    mv "$WORK/counts.txt" "$BOOK_DIR/counts.txt"
  fi
  WORDS=$(awk '{ print $3 }' "$BOOK_DIR/counts.txt")
}

# prepare_chapter_book
# With BUILD_DIR, WORK and CHAPTERS set: checks that BUILD_DIR holds make_test_book and
# compile_test_book (making BUILD_DIR absolute), makes the test book (use_book) and lists its HTML
# twin's chapter pages, in order, in CHAPTER_PAGES.
prepare_chapter_book() {
  local file
  for file in benchmarks/make_test_book benchmarks/compile_test_book; do
    [ -x "$BUILD_DIR/$file" ] || { echo "$BUILD_DIR/$file is missing: build make_test_book and compile_test_book there." >&2; return 2; }
  done
  BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
  mkdir -p "$WORK"
  use_book "$CHAPTERS" || return 1
  CHAPTER_PAGES=()
  while IFS= read -r page; do CHAPTER_PAGES+=("$page"); done < <(ls "$BOOK_DIR"/html/chapter-*.html | sort)
}
