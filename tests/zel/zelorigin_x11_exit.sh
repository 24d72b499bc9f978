#!/bin/sh
# ZelOrigin on a real X server: the main window "Vostrel V App" appears, the
# clock ticks, File > Exit (keyboard) ends the program with status 0.
# $1: the ZelOrigin program; $2: file for its standard error.
command -v xvfb-run >/dev/null 2>&1 || exit 77
command -v xdotool >/dev/null 2>&1 || exit 77
[ -n "$DISPLAY" ] || exec xvfb-run -a "$0" "$@"

dir=$(mktemp -d) || exit 1
cd "$dir" || exit 1
"$1" -vDebug 0x410 >/dev/null 2>"$2" &
pid=$!
w=$(timeout 20 xdotool search --sync --limit 1 --name '^Vostrel V App$')
[ -n "$w" ] || { kill "$pid"; echo "no main window"; exit 1; }
sleep 1.5 # at least one clock tick
xdotool windowfocus --sync "$w" 2>/dev/null
xdotool key alt+f
sleep 0.5
xdotool key x
i=0
while kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    echo "ZelOrigin still running after File > Exit"
    exit 1
fi
wait "$pid"
status=$?
cd / && rm -rf "$dir"
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
grep -q 'ZelOriginApp::NewAppWin(Vostrel V App)' "$2" || { echo "no NewAppWin trace"; exit 1; }
grep -q 'ZelOriginApp::AppCmd(ID: 1010)' "$2" || { echo "the clock did not tick"; exit 1; }
grep -q 'ZelOriginApp::Exit()' "$2" || { echo "no Exit trace"; exit 1; }
