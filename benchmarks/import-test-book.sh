#!/usr/bin/env bash
# Importing the 200-chapter test book (about a million words) into a new project, the whole process,
# side by side with the converters a writer might use instead. The book comes three ways: as its
# Epub (compiled once by compile_test_book), as its HTML twin (the chapter files; its index.html
# only lists them), and as a Word document Pandoc makes once from the twin's chapters. Quobe's import is import_test_book (the book read, the new project made and
# saved); beside the Epub run calibre's ebook-convert to DOCX and Pandoc to Markdown, beside the
# DOCX Pandoc to Markdown and ebook-convert to Epub. Each figure is the median of RUNS runs (3
# unless set) after one warm-up run, under GNU time: wall time, CPU time and peak resident memory.
#
#   benchmarks/import-test-book.sh [BUILD_DIR]
#
# BUILD_DIR holds make_test_book, compile_test_book and import_test_book; build it in RelWithDebInfo
# or Release for figures:
#   cmake -S . -B _build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOBE_BUILD_TESTS=OFF
#   cmake --build _build-rel --target make_test_book compile_test_book import_test_book
# WORK (the folder for the books and projects), RUNS and CHAPTERS (fewer only to try the script
# out quickly) may be set in the environment; ONLY=quobe measures Quobe's imports alone, to measure
# them again without the slower converters.
set -uo pipefail
cd "$(dirname "$0")/.."

. benchmarks/program-runs.sh
quobe_bench_display
command -v pandoc >/dev/null 2>&1 || { echo "pandoc is missing (Debian package pandoc): it makes the DOCX." >&2; exit 2; }

BUILD_DIR=${1:-_build-rel}
WORK=${WORK:-${TMPDIR:-/tmp}/quobe-import-bench}
RUNS=${RUNS:-3}
CHAPTERS=${CHAPTERS:-200}

for program in make_test_book compile_test_book import_test_book; do
  [ -x "$BUILD_DIR/benchmarks/$program" ] || { echo "$BUILD_DIR/benchmarks/$program is missing: build it there." >&2; exit 2; }
done
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
IMPORTER=$BUILD_DIR/benchmarks/import_test_book


mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)
BOOK_DIR="$WORK/book-$CHAPTERS"
HTML_DIR="$BOOK_DIR/html"
EPUB="$BOOK_DIR/Test Book.epub"
DOCX="$BOOK_DIR/book.docx"
if [ ! -f "$BOOK_DIR/Test Book.quobe" ] || [ ! -f "$HTML_DIR/index.html" ]; then
  echo "Writing the test book of $CHAPTERS chapters into $BOOK_DIR ..."
  "$BUILD_DIR/benchmarks/make_test_book" "$BOOK_DIR" "$CHAPTERS" >/dev/null || exit 1
fi
if [ ! -f "$EPUB" ]; then
  echo "Compiling its Epub ..."
  "$BUILD_DIR/benchmarks/compile_test_book" "$BOOK_DIR/Test Book.quobe" 3 >/dev/null || exit 1
fi
if [ ! -f "$DOCX" ]; then
  echo "Making its DOCX with Pandoc ..."
  # From the twin's own folder, so that its pictures are found.
  (cd "$HTML_DIR" && pandoc chapter-*.html -o "$DOCX") || exit 1
fi
CHAPTER_FILES=("$HTML_DIR"/chapter-*.html)
OUT="$WORK/out"
mkdir -p "$OUT"

# One import into a new project; the project is removed first, so every run makes it anew.
quobe_import() {
  local project=$OUT/$1
  shift
  rm -f "$project.quobe"
  run_command_once "$IMPORTER" "$project.quobe" "$@"
}
pandoc_to_markdown() {
  rm -f "$OUT/pandoc.md"
  run_command_once pandoc "$1" -t markdown -o "$OUT/pandoc.md"
}
calibre_convert() {
  rm -f "$2"
  run_command_once ebook-convert "$1" "$2"
}
ONLY=${ONLY:-}
others() { [ "$ONLY" != quobe ]; }
have_calibre() { others && command -v ebook-convert >/dev/null 2>&1; }

# What one import brought in, words counted, from a run of its own (not measured).
imported() {
  printf '   %-44s %s\n' "" "$(QUOBE_BENCH_COUNT=1 "$IMPORTER" "$OUT/check.quobe" "$@" 2>/dev/null | tail -n 1)"
  rm -f "$OUT/check.quobe"
}

echo "The $CHAPTERS-chapter test book imported into a new project; medians of $RUNS runs after a warm-up;"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "   Epub $(stat -c %s "$EPUB") bytes, HTML $(cat "${CHAPTER_FILES[@]}" | wc -c) bytes in ${#CHAPTER_FILES[@]} files, DOCX $(stat -c %s "$DOCX") bytes"
echo "== the Epub"
measure "Quobe, new project from the Epub" quobe_import epub "$EPUB"
imported "$EPUB"
measure "Quobe, new project from the HTML twin" quobe_import html "${CHAPTER_FILES[@]}"
imported "${CHAPTER_FILES[@]}"
if have_calibre; then
  measure "calibre, ebook-convert book.epub out.docx" calibre_convert "$EPUB" "$OUT/calibre.docx"
elif others; then
  echo "   calibre is missing: ebook-convert was not found on PATH (Debian package calibre)."
fi
others && measure "Pandoc, book.epub to Markdown" pandoc_to_markdown "$EPUB"
echo "== the DOCX"
measure "Quobe, new project from the DOCX" quobe_import docx "$DOCX"
imported "$DOCX"
others && measure "Pandoc, book.docx to Markdown" pandoc_to_markdown "$DOCX"
if have_calibre; then
  measure "calibre, ebook-convert book.docx book.epub" calibre_convert "$DOCX" "$OUT/calibre.epub"
fi
