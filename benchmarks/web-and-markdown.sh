#!/usr/bin/env bash
# The 200-chapter test book to the web book and to Markdown, whole process, side by side in the
# same run: Quobe's quiet compile of the project (compile_test_book with the format "html" or "md")
# and Pandoc on the book's HTML twin (its chapter pages in order, as Pandoc reads only the files it
# is given and follows no links) to HTML and to GitHub Markdown. Each way runs once to warm up and
# then RUNS times under GNU time; the script prints the median wall time, CPU time and peak resident
# memory and the size of what was written. After the measured runs it checks what Quobe wrote (not
# part of the times): every web page is well-formed XHTML (xmllint), and cmark-gfm reads the
# Markdown; and it prints how many words each output holds beside the twin's.
#
#   benchmarks/web-and-markdown.sh [BUILD_DIR]
#
# BUILD_DIR holds make_test_book and compile_test_book; build it in Release or RelWithDebInfo for
# figures:
#   cmake -S . -B _build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build _build-rel --target make_test_book compile_test_book
set -uo pipefail
cd "$(dirname "$0")/.."

. benchmarks/program-runs.sh
quobe_bench_display

BUILD_DIR=${1:-_build-rel}
WORK=${WORK:-${TMPDIR:-/tmp}/quobe-bench}
RUNS=${RUNS:-3}
# Fewer chapters only to try the script out quickly.
CHAPTERS=${CHAPTERS:-200}

prepare_chapter_book || exit $?
WEB_BOOK="$BOOK_DIR/Test Book"
MARKDOWN="$BOOK_DIR/Test Book.md"

quobe_web() {
  rm -rf "$WEB_BOOK"
  run_command_once "$BUILD_DIR/benchmarks/compile_test_book" "$PROJECT" 3 html
}
quobe_markdown() {
  rm -f "$MARKDOWN"
  run_command_once "$BUILD_DIR/benchmarks/compile_test_book" "$PROJECT" 3 md
}
pandoc_html() {
  rm -f "$WORK/pandoc.html"
  run_command_once pandoc -f html -t html -s --metadata title="Test Book" -o "$WORK/pandoc.html" "${CHAPTER_PAGES[@]}"
}
pandoc_gfm() {
  rm -f "$WORK/pandoc.md"
  run_command_once pandoc -f html -t gfm -o "$WORK/pandoc.md" "${CHAPTER_PAGES[@]}"
}

size_of() { du -sb "$1" 2>/dev/null | awk '{ printf "%.1f MiB", $1 / 1048576 }'; }
# Words of HTML pages given on standard input, without their markup (for a rough comparison only:
# the exact check of every word in order is the build tests' own).
html_words() { sed -e 's/<[^>]*>/ /g' | wc -w; }

echo "The $CHAPTERS-chapter test book ($WORDS words) to the web book and to Markdown; medians of $RUNS runs;" \
  "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Web book:"
measure "Quobe, quiet compile to the web book" quobe_web
echo "      $(size_of "$WEB_BOOK") in $(find "$WEB_BOOK" -type f | wc -l) files"
if command -v pandoc >/dev/null 2>&1; then
  measure "pandoc -t html of the HTML twin" pandoc_html
  echo "      $(size_of "$WORK/pandoc.html") in one file"
else
  echo "   pandoc is missing (Debian package pandoc)."
fi
echo "Markdown:"
measure "Quobe, quiet compile to Markdown" quobe_markdown
echo "      $(size_of "$MARKDOWN")"
if command -v pandoc >/dev/null 2>&1; then
  measure "pandoc -t gfm of the HTML twin" pandoc_gfm
  echo "      $(size_of "$WORK/pandoc.md")"
fi

echo "Checks (not timed):"
if command -v xmllint >/dev/null 2>&1 && [ -d "$WEB_BOOK" ]; then
  bad=0 pages=0
  : >"$WORK/xmllint.txt"
  while IFS= read -r -d '' page; do
    pages=$((pages + 1))
    xmllint --noout --huge --nonet "$page" 2>>"$WORK/xmllint.txt" || bad=$((bad + 1))
  done < <(find "$WEB_BOOK" -name '*.html' -print0 -o -name '*.xhtml' -print0)
  echo "   xmllint: $bad of $pages web pages are not well-formed$( [ "$bad" -gt 0 ] && echo " (see $WORK/xmllint.txt)")"
else
  echo "   xmllint (Debian package libxml2-utils) or the web book is missing: the pages were not checked."
fi
if command -v cmark-gfm >/dev/null 2>&1 && [ -f "$MARKDOWN" ]; then
  if cmark-gfm -e table -e strikethrough -e autolink --to html "$MARKDOWN" >"$WORK/markdown-read-back.html"; then
    echo "   cmark-gfm read the Markdown back: $(grep -c '<h1' "$WORK/markdown-read-back.html") first-level headings"
  else
    echo "   cmark-gfm could not read the Markdown"
  fi
fi
twin=$(cat "${CHAPTER_PAGES[@]}" | html_words)
[ -d "$WEB_BOOK" ] && echo "   words: HTML twin $twin, web book $(find "$WEB_BOOK" \( -name '*.html' -o -name '*.xhtml' \) -exec cat {} + | html_words)," \
  "Markdown $( [ -f "$MARKDOWN" ] && wc -w <"$MARKDOWN")"
