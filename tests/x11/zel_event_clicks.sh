#!/bin/bash
# ZelOrigin's event list under the real mouse (xdotool through XTEST) on a
# real X server.  19 double-clicks on an event row, the first click of each
# at .05, .10, ... .95 s past a second of the clock and 120 to 250 ms between
# the two clicks: every one opens the chart "Expected Velocities" (closed
# again before the next).  Two single clicks on an event row 1.5 s apart
# open nothing.  Screenshots go to SCREENSHOTS/xcb/zclicks_*.png.
#
# Arguments: ZelOrigin synthetic-event zel_project list_rows window_shot
#            close_window SCREENSHOTS
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: the event-list clicks are skipped"; exit 77; }
command -v xdotool >/dev/null 2>&1 || { echo "xdotool missing: the event-list clicks are skipped"; exit 77; }
[ $# -eq 7 ] || { echo "usage: $0 ZelOrigin synthetic-event zel_project list_rows window_shot close_window SCREENSHOTS"; exit 2; }

# An X server of our own (1280 x 1024), waits by the clock (wait_for), keys
# and menus repeated until their effect is seen (keys_until, menu_until),
# XPID being the process id of the program under test.
. "$(dirname "$0")/../support/x11_input.sh"
own_x_server "$0" "$@"

ZELORIGIN=$1 SYNTHETIC=$2 ZELPROJECT=$3 ROWS=$4 SHOT=$5 CLOSE=$6 SHOTS=$7/xcb
export QT_QPA_PLATFORM=xcb ZEL_ARCHITECTURE_=x86_64-pc-linux-gnu
work=$(mktemp -d) || exit 1
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$SHOTS" && mkdir -m 700 "$XDG_RUNTIME_DIR" || exit 1
rm -f "$SHOTS"/zclicks_*.png
pid=

cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    cd / && rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*"
    shot root failure >/dev/null 2>&1
    report_program ZelOrigin "$work/program.err"
    exit 1
}

shot() { "$SHOT" "$1" "$SHOTS/zclicks_$2.png"; }
window() { window_named "$1"; }
has_window() { [ -n "$(window "$1")" ]; }
no_window() { ! has_window "$1"; }
has_popup() { has_window ZelOrigin; }

# list_line WINDOW N: the line of list_rows for the Nth list of a window
# (1 = leftmost): X0 Y0 X1 Y1 HASH CLICK_X ROW0_Y ROW1_Y ...
list_line() { shot "$1" lists >/dev/null 2>&1 && "$ROWS" "$SHOTS/zclicks_lists.png" | sed -n "${2}p"; }
# row_at WINDOW N ROW: "X Y" of a place that hits row ROW (from 0) of the Nth
# list; list_hash WINDOW N: the checksum of that list's pixels now.
row_at() { list_line "$1" "$2" | awk -v r="$3" 'NF >= 7 + r { print $6, $(7 + r) }'; }
list_hash() {
    local area
    area=$(list_line "$1" "$2" | awk '{ print $1, $2, $3, $4 }')
    [ -n "$area" ] && shot "$1" hash >/dev/null 2>&1 && "$ROWS" "$SHOTS/zclicks_hash.png" $area
}
has_rows() { [ "$(list_line "$1" "$2" | awk '{ print NF - 6 }')" = "$3" ]; }

# clicks_at MS GAP: two clicks GAP ms apart, the first at MS ms past a whole
# second of the clock (xdotool's own sleep waits for it; bash's clock is read
# without starting a process, which takes tens of ms on a busy machine).
clicks_at() {
    local ms wait
    ms=$((${EPOCHREALTIME//[!0-9]/} / 1000 % 1000))
    wait=$((($1 - ms + 1000) % 1000))
    # xdotool needs a few ms to start: no wait shorter than that.
    [ $wait -ge 100 ] || wait=$((wait + 1000))
    xdotool sleep "$((wait / 1000)).$(printf '%03d' $((wait % 1000)))" click --repeat 2 --delay "$2" 1
}

# --- a synthetic earthquake with a second event in its origin table, and a
# ZelOrigin project on it (main shock: the first row).
cd "$work" || exit 1
"$SYNTHETIC" --out quake --event 12,140,30 --mechanism 30,45,90,1e20 \
    --station ST01,46.3,148.3 --station ST02,33.8,-172.9 --station ST03,-3.0,-159.5 \
    --station ST04,-46.1,-167.0 --origin 0,0,10,1262350800 >/dev/null || fail "synthetic-event"
mkdir zel || exit 1
db=$PWD/quake
"$ZELPROJECT" "$PWD/zel/z.est" "$db/synth.wfdisc" "$db/synth.site" "$db/synth.origin" >"$work/zel.out" 2>&1 ||
    fail "zel_project: $(cat "$work/zel.out")"

# --- ZelOrigin in the project's directory: File > Open, the project under
# "Items" chosen by two clicks (the second takes it), Return opens it.
cd zel || exit 1
"$ZELORIGIN" >/dev/null 2>>"$work/program.err" &
pid=$!
XPID=$pid
wait_for 60 has_window 'Vostrel V App' || fail "ZelOrigin shows no main window"
zmain=$(window 'Vostrel V App')
has_selector() { has_window 'File Select'; }
menu_until has_selector "$zmain" has_popup f o || fail "ZelOrigin's File > Open shows no file selector"
selector=$(window 'File Select')
wait_for 60 has_rows "$selector" 2 1 || fail "the file selector does not show the project under Items"
item=$(row_at "$selector" 2 0)
before=$(list_hash "$selector" 2)
chosen() { [ "$(list_hash "$selector" 2)" != "$before" ]; }
tries=0
until chosen; do
    [ $tries -lt 3 ] || fail "a click on the project under Items does not reach the list"
    xdotool mousemove --sync --window "$selector" $item click 1
    wait_for 60 chosen
    tries=$((tries + 1))
done
sleep 0.6
xdotool click 1
opened() { has_window '.*/zel/z\.est'; }
keys_until opened "$selector" Return || fail "Return in the file selector does not open the project"
wait_for 60 no_window 'File Select' || fail "the file selector stays open"
# The event list is the main window's first list: the main shock and one
# more event, none chosen yet.
wait_for 60 has_rows "$zmain" 1 2 || fail "the event list does not show two events: $(list_line "$zmain" 1)"
shot "$zmain" opened
row0=$(row_at "$zmain" 1 0)
row1=$(row_at "$zmain" 1 1)

# --- 19 double-clicks on the main shock's row, each first click at k/20 s
# past a second.
has_chart() { has_window 'Expected Velocities'; }
xdotool mousemove --sync --window "$zmain" $row0
missed=
for k in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19; do
    gap=$(echo "120 150 180 210 250" | cut -d' ' -f$((k % 5 + 1)))
    phase=$((k * 50))
    # Well apart from the clicks before, so that no click pairs with them.
    sleep 0.5
    clicks_at $phase "$gap"
    if ! wait_for 60 has_chart; then
        missed="$missed $phase"
        echo "the double-click at $phase ms past a second ($gap ms between the clicks) opened no chart"
        continue
    fi
    chart=$(window 'Expected Velocities')
    [ $k -eq 16 ] && shot "$chart" chart
    "$CLOSE" "$chart" || fail "the chart window cannot be asked to close"
    wait_for 60 not has_chart || fail "the chart window does not close"
done
[ -z "$missed" ] || fail "double-clicks at these ms past a second opened no chart:$missed"

# --- two single clicks 1.5 s apart on the other event: the first one
# highlights it, neither opens a chart.
before=$(list_hash "$zmain" 1)
xdotool mousemove --sync --window "$zmain" $row1 click 1
sleep 1.5
xdotool click 1
moved() { [ "$(list_hash "$zmain" 1)" != "$before" ]; }
wait_for 60 moved || fail "a single click on the second event does not reach the list"
sleep 3
shot "$zmain" single_clicks
no_window 'Expected Velocities' || fail "two single clicks 1.5 s apart open a chart"
echo "event list: 19 double-clicks across the second open the chart, two single clicks 1.5 s apart do not"
