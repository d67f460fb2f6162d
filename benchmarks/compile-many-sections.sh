#!/usr/bin/env bash
# Books of many tiny sections: projects of 1,000 and 5,000 short sections (a heading and a few
# paragraphs each, in folders of 100) compiled to Epub 3 by the quiet compile (compile_test_book),
# each the median of RUNS runs after a warm-up run. The script prints the wall time and peak memory
# of each and the time per thousand sections, which stays flat when the compile grows in
# proportion to the book. Given a second build directory (the program before a change), both run
# side by side on the same projects in the same run.
#
#   benchmarks/compile-many-sections.sh [BUILD_DIR] [PEER_BUILD_DIR]
#
# BUILD_DIR holds make_large_project and compile_test_book; build it in Release or RelWithDebInfo:
#   cmake -S . -B _build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build _build-rel --target make_large_project compile_test_book
set -uo pipefail
cd "$(dirname "$0")/.."

. benchmarks/program-runs.sh
quobe_bench_display

BUILD_DIR=${1:-_build-rel}
PEER_DIR=${2:-}
WORK=${WORK:-${TMPDIR:-/tmp}/quobe-sections}
RUNS=${RUNS:-3}
SIZES=${SIZES:-"1000 5000"}

for dir in "$BUILD_DIR" $PEER_DIR; do
  [ -x "$dir/benchmarks/compile_test_book" ] || { echo "$dir/benchmarks/compile_test_book is missing." >&2; exit 2; }
done
MAKER=$BUILD_DIR/benchmarks/make_large_project
[ -x "$MAKER" ] || { echo "$MAKER is missing: build make_large_project in $BUILD_DIR." >&2; exit 2; }

mkdir -p "$WORK"
for size in $SIZES; do
  project="$WORK/$size/Sections.quobe"
  if [ ! -f "$project" ]; then
    echo "Writing the project of $size sections ..."
    mkdir -p "$WORK/$size"
    # Each new document is stored in a transaction of its own: on a memory file system they take
    # seconds rather than minutes.
    made=$project
    [ -d /dev/shm ] && [ -w /dev/shm ] && made=$(mktemp -d /dev/shm/quobe-sections.XXXXXX)/Sections.quobe
    "$MAKER" "$made" "$size" counts >/dev/null || exit 1
    [ "$made" = "$project" ] || { mv "$made" "$project"; rmdir "$(dirname "$made")"; }
  fi
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One compile under GNU time; prints "seconds kilobytes".
compile_once() {
  local compiler=$1 project=$2
  rm -f "${project%.quobe}.epub"
  /usr/bin/time -v -o "$WORK/time.txt" "$compiler" "$project" 3 >"$WORK/last-run.log" 2>&1 ||
    { echo "failed: $compiler $project (see $WORK/last-run.log)" >&2; return 1; }
  awk -F': ' '
    /Elapsed \(wall clock\) time/ {
      n = split($NF, part, ":"); s = 0
      for (i = 1; i <= n; i++) s = s * 60 + part[i]
      wall = s
    }
    /Maximum resident set size/ { rss = $NF }
    END { printf "%.2f %d\n", wall, rss }' "$WORK/time.txt"
}

measure() {
  local build=$1 size=$2
  local project="$WORK/$size/Sections.quobe"
  compile_once "$build/benchmarks/compile_test_book" "$project" >/dev/null || return 1
  local walls=() rsses=()
  for _ in $(seq "$RUNS"); do
    local figures
    figures=$(compile_once "$build/benchmarks/compile_test_book" "$project") || return 1
    walls+=("${figures% *}"); rsses+=("${figures#* }")
  done
  local wall rss
  wall=$(printf '%s\n' "${walls[@]}" | median)
  rss=$(printf '%s\n' "${rsses[@]}" | median)
  printf '   %-36s %5d sections  wall %7.2f s  %6.3f s per thousand  peak %6.1f MiB   (runs: %s)\n' \
    "$build" "$size" "$wall" "$(awk -v w="$wall" -v n="$size" 'BEGIN { print w * 1000 / n }')" \
    "$(awk -v k="$rss" 'BEGIN { print k / 1024 }')" "${walls[*]}"
}

echo "Tiny sections to Epub 3 by the quiet compile; medians of $RUNS runs; load: $(cut -d' ' -f1-3 /proc/loadavg)"
for dir in "$BUILD_DIR" $PEER_DIR; do
  for size in $SIZES; do
    measure "$dir" "$size"
  done
done
