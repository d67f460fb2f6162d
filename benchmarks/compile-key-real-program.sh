#!/usr/bin/env bash
# The road a writer takes to the book: the real program is started on the 200-chapter test book
# (a fresh copy each run) under a private display with a window manager, and once its window shows
# the project F7 is pressed; the script measures the wall time from the key to the book in place
# (the Epub appears only once it is complete), the program's CPU time over that span and its peak
# resident memory. In the same run, side by side: the quiet compile of the same project
# (compile_test_book, the driver) and calibre's ebook-convert on the book's HTML twin. Each figure is
# the median of RUNS runs after one warm-up run.
#
#   benchmarks/compile-key-real-program.sh [BUILD_DIR]
#
# CHAPTERS may name several books, WAYS the ways to each (any of program, driver, calibre). With more
# than one book the driver's time per million words follows for each, beside the first book's, which
# shows whether the compile grows in proportion to the book:
#   CHAPTERS="200 1000" WAYS=driver benchmarks/compile-key-real-program.sh _build-rel
#
# BUILD_DIR holds the program, make_test_book and compile_test_book; build it in Release or
# RelWithDebInfo for figures:
#   cmake -S . -B _build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build _build-rel --target quobe make_test_book compile_test_book
set -uo pipefail
cd "$(dirname "$0")/.."

. benchmarks/program-runs.sh
quobe_bench_display wm
command -v xdotool >/dev/null 2>&1 || { echo "xdotool is missing (Debian package xdotool)." >&2; exit 2; }

BUILD_DIR=${1:-_build-rel}
WORK=${WORK:-${TMPDIR:-/tmp}/quobe-bench}
RUNS=${RUNS:-3}
# Fewer chapters only to try the script out quickly.
CHAPTERS=${CHAPTERS:-200}
WAYS=${WAYS:-program driver calibre}
TICKS=$(getconf CLK_TCK)

for file in app/quobe benchmarks/make_test_book benchmarks/compile_test_book; do
  [ -x "$BUILD_DIR/$file" ] || { echo "$BUILD_DIR/$file is missing: build quobe, make_test_book and compile_test_book there." >&2; exit 2; }
done
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)

mkdir -p "$WORK"
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }

# One F7 in the real program; prints "wall_ms cpu_ms peak_kib".
run_program_once() {
  local run
  run=$(mktemp -d "$WORK/run.XXXXXX")
  mkdir -p "$run/config/Vantelle Software"
  # The Epub only: a Kindle book would add the converter's time.
  printf '[Misc]\nKindleGenerationMode=2\n' >"$run/config/Vantelle Software/Quobe3.conf"
  cp "$PROJECT" "$run/"
  quobe_run_program "$run" "Test Book - Quobe" "$BUILD_DIR/app/quobe" "$run/Test Book.quobe" || return 1
  local pid=$PROGRAM_PID window=$PROGRAM_WINDOW
  xdotool windowactivate --sync "$window" 2>/dev/null
  local before start
  before=$(cpu_ticks "$pid")
  start=$(now_ms)
  xdotool key --clearmodifiers F7
  local book=
  for _ in $(seq 60000); do
    book=$(find "$run" -maxdepth 1 -name '*.epub' 2>/dev/null | head -n 1)
    [ -n "$book" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.002
  done
  local wall=$(( $(now_ms) - start ))
  local after peak
  after=$(cpu_ticks "$pid")
  peak=$(peak_kib "$pid")
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  if [ -z "$book" ]; then
    echo "no book was made (see $run/output.txt)" >&2
    return 1
  fi
  rm -rf "$run"
  echo "$wall $(( (after - before) * 1000 / TICKS )) $peak"
}

driver() {
  rm -f "$BOOK_DIR/Test Book.epub"
  run_command_once "$BUILD_DIR/benchmarks/compile_test_book" "$PROJECT" 3
}
calibre() {
  rm -f "$WORK/calibre.epub"
  run_command_once ebook-convert "$HTML" "$WORK/calibre.epub" --epub-version=3
}

per_million=()
for chapters in $CHAPTERS; do
  use_book "$chapters" || exit 1
  echo "The $chapters-chapter test book ($WORDS words) to Epub 3; medians of $RUNS runs; load: $(cut -d' ' -f1-3 /proc/loadavg)"
  for way in $WAYS; do
    case $way in
      program)
        echo "   (the program's wall and CPU time run from F7 to the book; its peak includes opening the project)"
        measure "Quobe, F7 in the program" run_program_once ;;
      driver)
        measure "Quobe, quiet compile (compile_test_book)" driver
        [ -n "$MEDIAN_WALL" ] &&
          per_million+=("$chapters $(awk -v ms="$MEDIAN_WALL" -v w="$WORDS" 'BEGIN { printf "%.3f", ms / 1000 / (w / 1e6) }')") ;;
      calibre)
        if command -v ebook-convert >/dev/null 2>&1; then
          measure "calibre, ebook-convert of the HTML twin" calibre
        else
          echo "   calibre is missing: ebook-convert was not found on PATH (Debian package calibre)."
        fi ;;
      *) echo "unknown way to the book: $way (program, driver or calibre)" >&2; exit 2 ;;
    esac
  done
done

if [ "${#per_million[@]}" -gt 1 ]; then
  echo "The quiet compile per million words:"
  first=${per_million[0]#* }
  for entry in "${per_million[@]}"; do
    printf '   %5d chapters  %6.3f s per million words  %5.2f x the first book'"'"'s\n' "${entry% *}" "${entry#* }" \
      "$(awk -v a="${entry#* }" -v b="$first" 'BEGIN { print a / b }')"
  done
fi
