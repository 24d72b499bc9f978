#!/bin/sh
# grisp and depth started without their arguments on a real X server: the
# usage box appears, Return closes it, the program ends with status 1 and
# its standard error holds the usage line.
# Arguments: the viewer programs.
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: the usage boxes on X are skipped"; exit 77; }
command -v xdotool >/dev/null 2>&1 || { echo "xdotool missing: the usage boxes on X are skipped"; exit 77; }
. "$(dirname "$0")/../support/x11_input.sh"
own_x_server "$0" "$@"

fail=0
err=$(mktemp) || exit 1
stopped() { ! kill -0 "$XPID" 2>/dev/null; }
box() { xdotool search --onlyvisible --limit 1 --pid "$XPID" 2>/dev/null; }
has_box() { [ -n "$(box)" ]; }
for prog in "$@"; do
    name=$(basename "$prog")
    QT_QPA_PLATFORM=xcb "$prog" 2>"$err" &
    XPID=$!
    if ! wait_for 180 has_box; then
        if kill "$XPID" 2>/dev/null; then
            echo "$name: no usage box within 180 s"
        else
            wait "$XPID"
            echo "$name: ended with status $? without showing its usage box; standard error:"
            cat "$err"
        fi
        fail=1
        continue
    fi
    # Return until the program has ended: a key that came before the box
    # took the keyboard is sent again.
    if ! keys_until stopped "$(box)" Return; then
        kill "$XPID"
        echo "$name: still running after Return was pressed in its usage box"
        fail=1
        continue
    fi
    wait "$XPID"
    status=$?
    [ "$status" -eq 1 ] || { echo "$name: exit status $status, not 1"; fail=1; }
    grep -q "^$name: usage: $name " "$err" || { echo "$name: no usage line:"; cat "$err"; fail=1; }
done
rm -f "$err"
exit $fail
