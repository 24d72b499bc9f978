#!/bin/sh
# A window program started on a real X server keeps running: it is started
# with the trace mask 0x410, its standard error must show TRACE within a
# minute (however busy the machine) while it still runs; then it is
# stopped.
# Arguments: PROGRAM ERRFILE TRACE
command -v xvfb-run >/dev/null 2>&1 || exit 77
. "$(dirname "$0")/x11_input.sh"
own_x_server "$0" "$@"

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
