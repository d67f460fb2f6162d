#!/usr/bin/env bash
# The whole Epub 3 build of the 200-chapter test book (about a million words), side by side:
# Quobe's quiet compile (compile_test_book) and calibre's ebook-convert on the book's HTML twin.
# Each is run once to warm up and then three times under GNU time; the script prints the median
# wall time and peak resident memory of the whole process, the size of the book, and EpubCheck's
# verdict on it (the check is not part of the measured time), and for the compile its split into
# start-up, preparation, pages and packaging.
#
#   benchmarks/compare-ebook-convert.sh [BUILD_DIR] [WORK_DIR]
#
# BUILD_DIR holds make_test_book and compile_test_book; build it in Release for figures:
#   cmake -S . -B _build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
#   cmake --build _build-release --target make_test_book compile_test_book
set -uo pipefail

# Opening a project needs the toolkit's display: without one the script runs itself under Xvfb.
if [ -z "${DISPLAY:-}" ]; then
  if command -v xvfb-run >/dev/null 2>&1; then
    exec xvfb-run -a "$0" "$@"
  fi
  echo "No display and no xvfb-run (Debian package xvfb): the project cannot be opened." >&2
  exit 2
fi

BUILD_DIR=${1:-_build-release}
WORK=${2:-${TMPDIR:-/tmp}/quobe-bench}
RUNS=3
# Fewer chapters only to try the script out quickly.
CHAPTERS=${CHAPTERS:-200}
EPUBCHECK_JAR=${EPUBCHECK_JAR:-/usr/share/java/epubcheck.jar}

MAKER=$BUILD_DIR/benchmarks/make_test_book
COMPILER=$BUILD_DIR/benchmarks/compile_test_book
for program in "$MAKER" "$COMPILER"; do
  if [ ! -x "$program" ]; then
    echo "$program is missing: build the targets make_test_book and compile_test_book in $BUILD_DIR." >&2
    exit 2
  fi
done
if [ ! -x /usr/bin/time ]; then
  echo "GNU time (/usr/bin/time) is missing: install the Debian package time." >&2
  exit 2
fi

mkdir -p "$WORK"
BOOK_DIR="$WORK/book-$CHAPTERS"
PROJECT="$BOOK_DIR/Test Book.quobe"
HTML="$BOOK_DIR/html/index.html"
if [ ! -f "$PROJECT" ] || [ ! -f "$HTML" ]; then
  echo "Writing the test book of $CHAPTERS chapters into $BOOK_DIR ..."
  "$MAKER" "$BOOK_DIR" "$CHAPTERS" || exit 1
fi

# Runs the command under GNU time; prints "seconds kilobytes", or nothing when it failed.
measure() {
  local report="$WORK/time.txt"
  if ! /usr/bin/time -v -o "$report" "$@" >"$WORK/last-run.log" 2>&1; then
    echo "  failed: $*  (see $WORK/last-run.log)" >&2
    return 1
  fi
  awk -F': ' '
    /Elapsed \(wall clock\) time/ {
      n = split($NF, part, ":"); s = 0
      for (i = 1; i <= n; i++) s = s * 60 + part[i]
      wall = s
    }
    /Maximum resident set size/ { rss = $NF }
    END { printf "%.2f %d\n", wall, rss }' "$report"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The checker's summary of the book, and its exit status.
verdict() {
  if ! command -v java >/dev/null 2>&1; then
    echo "not checked: java was not found on PATH (Debian package openjdk-17-jre-headless)"; return
  fi
  if [ ! -f "$EPUBCHECK_JAR" ]; then
    echo "not checked: $EPUBCHECK_JAR was not found (Debian package epubcheck)"; return
  fi
  local out
  out=$(java -Xss1024k -jar "$EPUBCHECK_JAR" "$1" 2>&1)
  local status=$?
  local summary
  summary=$(printf '%s\n' "$out" | grep -E '^Messages: ' | tail -n 1)
  echo "${summary:-no summary} (exit status $status)"
}

# One tool: warm-up, then the measured runs; the book it wrote is the last argument but one or
# named by the caller.
bench() {
  local name=$1 book=$2
  shift 2
  echo "== $name"
  echo "   $*"
  rm -f "$book"
  if ! measure "$@" >/dev/null; then
    echo "   the warm-up run failed"; return
  fi
  local walls=() rsses=()
  for _ in $(seq "$RUNS"); do
    rm -f "$book"
    local figures
    figures=$(measure "$@") || { echo "   a measured run failed"; return; }
    walls+=("${figures% *}")
    rsses+=("${figures#* }")
  done
  local wall rss size
  wall=$(printf '%s\n' "${walls[@]}" | median)
  rss=$(printf '%s\n' "${rsses[@]}" | median)
  size=$(stat -c %s "$book" 2>/dev/null || echo 0)
  printf '   wall time  %s s (median of %d: %s)\n' "$wall" "$RUNS" "${walls[*]}"
  printf '   peak RSS   %.1f MiB (median; %s KiB)\n' "$(awk -v k="$rss" 'BEGIN { print k / 1024 }')" "${rsses[*]}"
  printf '   book size  %s bytes\n' "$size"
  printf '   EpubCheck  %s\n' "$(verdict "$book")"
}

bench "Quobe: quiet compile of the project, Epub 3" "$BOOK_DIR/Test Book.epub" \
  "$COMPILER" "$PROJECT" 3

# Where the compile's time goes, from one more run (not counted above): start-up under the display
# the script has, preparation, the pages, packaging.
echo "   split of one more run:"
QUOBE_BENCH_PHASES=1 "$COMPILER" "$PROJECT" 3 2>/dev/null | grep -E '^(start-up|preparation|pages|packaging) ' |
  sed 's/^/     /'

if command -v ebook-convert >/dev/null 2>&1; then
  bench "calibre: ebook-convert of the HTML twin, Epub 3" "$WORK/calibre.epub" \
    ebook-convert "$HTML" "$WORK/calibre.epub" --epub-version=3
else
  echo "== calibre is missing: ebook-convert was not found on PATH (Debian package calibre); only Quobe was measured."
fi
