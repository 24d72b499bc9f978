#!/bin/sh
# ZelOrigin on a real X server: the main window "Vostrel V App" appears, the
# clock ticks, File > Exit (keyboard) ends the program with status 0.
# $1: the ZelOrigin program; $2: file for its standard error.
command -v xvfb-run >/dev/null 2>&1 || exit 77
command -v xdotool >/dev/null 2>&1 || exit 77
. "$(dirname "$0")/../support/x11_input.sh"
own_x_server "$0" "$@"

errfile=$2
dir=$(mktemp -d) || exit 1
cd "$dir" || exit 1
"$1" -vDebug 0x410 >/dev/null 2>"$2" &
XPID=$!
main_window() { window_named 'Vostrel V App'; }
has_main() { [ -n "$(main_window)" ]; }
stopped() { ! kill -0 "$XPID" 2>/dev/null; }
shown_or_stopped() { stopped || has_main; }
wait_for 60 shown_or_stopped && has_main || { kill "$XPID" 2>/dev/null; echo "no main window"; cat "$errfile"; exit 1; }
w=$(main_window)
ticked() { grep -q 'ZelOriginApp::AppCmd(ID: 1010)' "$errfile"; }
wait_for 60 ticked || { kill "$XPID"; echo "the clock did not tick"; exit 1; }
# Menu pop-ups carry the program's name.
popup() { [ -n "$(window_named ZelOrigin)" ]; }
if ! menu_until stopped "$w" popup f x; then
    kill "$XPID"
    echo "ZelOrigin still running after File > Exit"
    exit 1
fi
wait "$XPID"
status=$?
cd / && rm -rf "$dir"
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
grep -q 'ZelOriginApp::NewAppWin(Vostrel V App)' "$2" || { echo "no NewAppWin trace"; exit 1; }
grep -q 'ZelOriginApp::Exit()' "$2" || { echo "no Exit trace"; exit 1; }
