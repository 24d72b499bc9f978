#!/bin/sh
# grisp and depth started without their arguments on a real X server: the
# usage box appears, Return closes it, the program ends with status 1 and
# its standard error holds the usage line.
# Arguments: the viewer programs.
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: the usage boxes on X are skipped"; exit 77; }
command -v xdotool >/dev/null 2>&1 || { echo "xdotool missing: the usage boxes on X are skipped"; exit 77; }
[ -n "$DISPLAY" ] || exec xvfb-run -a "$0" "$@"

fail=0
err=$(mktemp) || exit 1
for prog in "$@"; do
    name=$(basename "$prog")
    QT_QPA_PLATFORM=xcb "$prog" 2>"$err" &
    pid=$!
    w=$(timeout 20 xdotool search --sync --onlyvisible --limit 1 --pid "$pid" 2>/dev/null)
    if [ -z "$w" ]; then
        kill "$pid" 2>/dev/null
        echo "$name: no usage box"
        fail=1
        continue
    fi
    xdotool windowfocus --sync "$w" 2>/dev/null
    xdotool key --window "$w" Return
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        echo "$name: still running after the usage box was closed"
        fail=1
        continue
    fi
    wait "$pid"
    status=$?
    [ "$status" -eq 1 ] || { echo "$name: exit status $status, not 1"; fail=1; }
    grep -q "^$name: usage: $name " "$err" || { echo "$name: no usage line:"; cat "$err"; fail=1; }
done
rm -f "$err"
exit $fail
