#!/bin/sh
# The printed velocity chart is the same whatever screen the chart window
# opened on: the window test prints Letter and A4 on X screens 768, 1080,
# 1600 and 2160 pixels high, and the pages ghostscript renders from the
# files must be the same pixel for pixel.
#   chart_print_screens.sh TEST_PROGRAM OUTPUT_DIRECTORY
test_program=$1
out=$2
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: the screens are not tried"; exit 77; }
rm -rf "$out"
for h in 768 1080 1600 2160; do
    mkdir -p "$out/$h"
    ZEL_CHART_PRINT_DIR="$out/$h" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x${h}x24 -noreset" \
        "$test_program" --gtest_filter=ZelChartWindow.PrintsTheSamePaperOnEveryScreen ||
        { echo "screen 1920x$h: the print test failed"; exit 1; }
    [ "$(cat "$out/$h/screen-height")" = "$h" ] || { echo "the test did not run on a screen $h pixels high"; exit 1; }
done
status=0
pages=0
for f in "$out"/768/*.png; do
    [ -f "$f" ] || continue
    pages=$((pages + 1))
    name=$(basename "$f")
    for h in 1080 1600 2160; do
        cmp -s "$f" "$out/$h/$name" || { echo "$name: screen $h prints another page than screen 768"; status=1; }
    done
done
[ "$pages" -eq 4 ] || { echo "expected 4 rendered pages, found $pages"; status=1; }
exit $status
