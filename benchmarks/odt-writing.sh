#!/usr/bin/env bash
# The 200-chapter test book written as an OpenDocument text, whole process, side by side in the same
# run: Quobe's quiet compile of the project (compile_test_book with the format "odt"), Pandoc on the
# book's HTML twin (its chapter pages in order, as Pandoc reads only the files it is given) to ODT,
# and LibreOffice converting the twin's chapters joined into one page (it converts one file) to ODT.
# Then the other half, reading: Quobe's ODT imported into a new project (import_test_book, the
# Import command's road), beside Pandoc reading the same file to Markdown and LibreOffice converting
# it to HTML. Each way runs once to warm up and then RUNS times under GNU time; the script prints the median
# wall time, CPU time and peak resident memory and the size of what was written. After the measured
# runs it checks what Quobe wrote (not part of the times): every part of the package is well-formed
# (xmllint), and LibreOffice reads it back to text, whose words it counts beside the twin's.
#
#   benchmarks/odt-writing.sh [BUILD_DIR]
#
# BUILD_DIR holds make_test_book, compile_test_book and import_test_book; build it in Release or RelWithDebInfo for
# figures:
#   cmake -S . -B _build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build _build-rel --target make_test_book compile_test_book import_test_book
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
ODT="$BOOK_DIR/Test Book.odt"

# The chapters' bodies in one page, beside them so that their pictures are found.
JOINED="$BOOK_DIR/html/joined-twin.html"
{
  echo '<!DOCTYPE html><html><head><meta charset="utf-8"/><title>Test Book</title></head><body>'
  for page in "${CHAPTER_PAGES[@]}"; do
    awk 'BEGIN { IGNORECASE = 1 } /<body/ { inside = 1; sub(/.*<body[^>]*>/, "") } /<\/body>/ { sub(/<\/body>.*/, ""); print; inside = 0 } inside' "$page"
  done
  echo '</body></html>'
} >"$JOINED"

PROFILE="file://$WORK/soffice-profile"
quobe_odt() {
  rm -f "$ODT"
  run_command_once "$BUILD_DIR/benchmarks/compile_test_book" "$PROJECT" 3 odt
}
pandoc_odt() {
  rm -f "$WORK/pandoc.odt"
  run_command_once pandoc -f html -t odt --metadata title="Test Book" --resource-path="$BOOK_DIR/html" \
    -o "$WORK/pandoc.odt" "${CHAPTER_PAGES[@]}"
}
soffice_odt() {
  rm -rf "$WORK/soffice-out"
  run_command_once soffice "-env:UserInstallation=$PROFILE" --headless --norestore --convert-to odt \
    --outdir "$WORK/soffice-out" "$JOINED"
}

READ=$WORK/odt-read-back
mkdir -p "$READ"
quobe_read_odt() {
  rm -f "$READ/imported.quobe"
  run_command_once "$BUILD_DIR/benchmarks/import_test_book" "$READ/imported.quobe" "$ODT"
}
pandoc_read_odt() {
  rm -f "$READ/pandoc.md"
  run_command_once pandoc -f odt -t markdown -o "$READ/pandoc.md" "$ODT"
}
soffice_read_odt() {
  rm -rf "$READ/soffice-out"
  run_command_once soffice "-env:UserInstallation=$PROFILE" --headless --norestore --convert-to html \
    --outdir "$READ/soffice-out" "$ODT"
}

size_of() { du -sb "$1" 2>/dev/null | awk '{ printf "%.1f MiB", $1 / 1048576 }'; }
html_words() { sed -e 's/<[^>]*>/ /g' | wc -w; }

echo "The $CHAPTERS-chapter test book ($WORDS words) as an OpenDocument text; medians of $RUNS runs;" \
  "load: $(cut -d' ' -f1-3 /proc/loadavg)"
measure "Quobe, quiet compile to ODT" quobe_odt
echo "      $(size_of "$ODT")"
if command -v pandoc >/dev/null 2>&1; then
  measure "pandoc -t odt of the HTML twin" pandoc_odt
  echo "      $(size_of "$WORK/pandoc.odt")"
else
  echo "   pandoc is missing (Debian package pandoc)."
fi
if command -v soffice >/dev/null 2>&1; then
  measure "soffice --convert-to odt of the joined twin" soffice_odt
  echo "      $(size_of "$WORK/soffice-out/joined-twin.odt")"
else
  echo "   soffice is missing (Debian package libreoffice-writer-nogui)."
fi

echo "Reading Quobe's ODT back; medians of $RUNS runs:"
if [ -x "$BUILD_DIR/benchmarks/import_test_book" ] && [ -f "$ODT" ]; then
  measure "Quobe, new project from its ODT" quobe_read_odt
  echo "      $(QUOBE_BENCH_COUNT=1 "$BUILD_DIR/benchmarks/import_test_book" "$READ/check.quobe" "$ODT" 2>/dev/null | tail -n 1)"
  rm -f "$READ/check.quobe"
else
  echo "   $BUILD_DIR/benchmarks/import_test_book is missing, or no ODT was written."
fi
if command -v pandoc >/dev/null 2>&1 && [ -f "$ODT" ]; then
  measure "pandoc -f odt -t markdown of Quobe's ODT" pandoc_read_odt
  echo "      $(wc -w <"$READ/pandoc.md") words"
fi
if command -v soffice >/dev/null 2>&1 && [ -f "$ODT" ]; then
  measure "soffice --convert-to html of Quobe's ODT" soffice_read_odt
  echo "      $(size_of "$READ/soffice-out")"
fi

echo "Checks (not timed):"
if [ -f "$ODT" ] && command -v xmllint >/dev/null 2>&1 && command -v unzip >/dev/null 2>&1; then
  bad=0
  for part in content.xml styles.xml meta.xml settings.xml META-INF/manifest.xml; do
    unzip -p "$ODT" "$part" | xmllint --noout --huge --nonet - 2>/dev/null || { bad=$((bad + 1)); echo "   $part is not well-formed"; }
  done
  echo "   xmllint: $bad of 5 parts are not well-formed; mimetype first: $(unzip -Z1 "$ODT" | head -1)"
fi
if [ -f "$ODT" ] && command -v soffice >/dev/null 2>&1; then
  rm -rf "$WORK/read-back"
  if soffice "-env:UserInstallation=$PROFILE" --headless --norestore --convert-to txt:Text \
    --outdir "$WORK/read-back" "$ODT" >/dev/null 2>&1; then
    echo "   LibreOffice read Quobe's ODT back: $(wc -w <"$WORK/read-back/Test Book.txt") words" \
      "(HTML twin $(cat "${CHAPTER_PAGES[@]}" | html_words), markup removed roughly)"
  else
    echo "   LibreOffice could not read Quobe's ODT back"
  fi
fi
