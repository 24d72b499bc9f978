#!/bin/sh
# A window program started keeps running: started with the trace mask
# 0x410, its standard error must show TRACE within a minute (however busy
# the machine) while it still runs; then it is stopped.  With
# QT_QPA_PLATFORM=xcb it runs on an X server of its own (skipped without
# xvfb-run), else on the platform named (offscreen).
# Arguments: PROGRAM ERRFILE TRACE
. "$(dirname "$0")/x11_input.sh"
case "$QT_QPA_PLATFORM" in
xcb*)
    command -v xvfb-run >/dev/null 2>&1 || exit 77
    own_x_server "$0" "$@"
    ;;
esac

"$1" -vDebug 0x410 >/dev/null 2>"$2" &
XPID=$!
traced() { grep -qF "$3" "$2"; }
stopped() { ! kill -0 "$XPID" 2>/dev/null; }
traced_or_stopped() { traced "$@" || stopped; }
wait_for 60 traced_or_stopped "$@"
if stopped; then
    echo "$1 ended by itself:"
    cat "$2"
    exit 1
fi
kill "$XPID"
traced "$@" || { echo "no line '$3' within a minute:"; cat "$2"; exit 1; }
