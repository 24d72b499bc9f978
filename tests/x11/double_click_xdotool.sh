#!/bin/sh
# Double-clicks with the real mouse (xdotool through XTEST) on the lists of
# the window programs, on a real X server: a double-click is the second click
# on the entry it hits.  In Ravlin's File > Open a double-click on a
# directory enters it and one on the project file puts its name under
# "Selection" (Return then opens it); the same for ZelOrigin's Open; in
# ZelOrigin's event list a double-click opens the chart "Expected
# Velocities".  Screenshots go to SCREENSHOTS/xcb/dclick_*.png.
#
# A list's rows are found in a screenshot of its window (list_rows).  A
# double-click is tried again (at most three times) only when the list it
# aimed at did not change at all, so that a click the window never received
# is repeated, but a double-click taken as a single click fails.
#
# Arguments: Ravlin ZelOrigin synthetic-event ravlin-batch zel_project
#            list_rows window_shot record-args SCREENSHOTS
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: the double-click session is skipped"; exit 77; }
command -v xdotool >/dev/null 2>&1 || { echo "xdotool missing: the double-click session is skipped"; exit 77; }
[ $# -eq 9 ] || { echo "usage: $0 Ravlin ZelOrigin synthetic-event ravlin-batch zel_project list_rows window_shot record-args SCREENSHOTS"; exit 2; }

# An X server of our own (tried again when xvfb-run -a loses the race for
# a display number); waits by the clock (wait_for) and menus opened until
# their effect is seen (menu_until), XPID being the process id of the
# program under test.
. "$(dirname "$0")/../support/x11_input.sh"
own_x_server "$0" "$@"

RAVLIN=$1 ZELORIGIN=$2 SYNTHETIC=$3 BATCH=$4 ZELPROJECT=$5 ROWS=$6 SHOT=$7 RECORD=$8 SHOTS=$9/xcb
export QT_QPA_PLATFORM=xcb ZEL_ARCHITECTURE_=x86_64-pc-linux-gnu
work=$(mktemp -d) || exit 1
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" STUB_LOG="$work/stubs.log"
mkdir -p "$HOME" "$work/bin" "$SHOTS" && mkdir -m 700 "$XDG_RUNTIME_DIR" || exit 1
rm -f "$SHOTS"/dclick_*.png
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
    report_program "${program:-the program}" "$work/program.err"
    exit 1
}

# The first visible window of the program whose name matches an extended
# regular expression.
window() { window_named "$1"; }
has_window() { [ -n "$(window "$1")" ]; }
no_window() { ! has_window "$1"; }
# Menu pop-ups carry the program's name, held in program.
has_popup() { has_window "$program"; }

shot() { "$SHOT" "$1" "$SHOTS/dclick_$2.png"; }

# focus WINDOW: the keyboard to a window (there is no window manager), given
# until the window holds it (within a minute).
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
keyboard_to() { focused "$1" || { give_keyboard "$1"; focused "$1"; }; }
focus() { wait_for 60 keyboard_to "$1"; }

# lists WINDOW: the lists of a window, one line each (see list_rows).
lists() { shot "$1" lists >/dev/null 2>&1 && "$ROWS" "$SHOTS/dclick_lists.png"; }
# list_line WINDOW N: the line of the Nth list (1 = leftmost).
list_line() { lists "$1" | sed -n "${2}p"; }
# rows_of WINDOW N: how many rows the Nth list shows.
rows_of() { list_line "$1" "$2" | awk '{ print NF - 6 }'; }
has_rows() { [ "$(rows_of "$1" "$2")" = "$3" ]; }
# list_hash WINDOW "X0 Y0 X1 Y1": the checksum of a list's pixels now.
list_hash() { shot "$1" hash >/dev/null 2>&1 && "$ROWS" "$SHOTS/dclick_hash.png" $2; }

# double_click WINDOW N ROW EFFECT...: a double-click on row ROW (from 0) of
# the Nth list, until the command EFFECT succeeds (within 60 s of a
# double-click the window received).
double_click() {
    win=$1 list=$2 row=$3
    shift 3
    line=$(list_line "$win" "$list")
    [ -n "$line" ] || fail "window $win shows no list $list"
    area=$(echo "$line" | awk '{ print $1, $2, $3, $4 }')
    before=$(echo "$line" | awk '{ print $5 }')
    x=$(echo "$line" | awk '{ print $6 }')
    y=$(echo "$line" | awk -v r="$row" '{ print $(7 + r) }')
    [ -n "$y" ] || fail "list $list of window $win has no row $row: $line"
    tries=0
    while :; do
        focus "$win" || fail "window $win does not take the keyboard"
        xdotool mousemove --sync --window "$win" "$x" "$y"
        sleep 0.3
        xdotool click --repeat 2 --delay 60 1
        wait_for 60 "$@" && return 0
        tries=$((tries + 1))
        [ "$(list_hash "$win" "$area")" = "$before" ] && [ $tries -lt 3 ] ||
            { shot "$win" "failed_$tries" >/dev/null 2>&1; return 1; }
        echo "the double-click did not reach the list (try $tries); again"
    done
}

# --- a synthetic earthquake (with a main shock in its origin table) and a
# Ravlin project on it as ravlin-batch writes it.
cd "$work" || exit 1
mkdir top || exit 1
cd top || exit 1
"$SYNTHETIC" --out quake --event 12,140,30 --mechanism 30,45,90,1e20 \
    --station ST01,46.3,148.3 --station ST02,33.8,-172.9 --station ST03,-3.0,-159.5 \
    --station ST04,-46.1,-167.0 --station ST05,-72.8,104.0 --station ST06,-11.6,107.5 \
    --station ST07,15.0,83.4 --station ST08,55.5,67.9 --origin 0,0,10,1262350800 >/dev/null || fail "synthetic-event"
(cd quake && LC_ALL=C "$BATCH" --project quake.rvl --database synth --depths 10,5,8 >"$work/batch.out" 2>&1) ||
    fail "ravlin-batch: $(tail -n 3 "$work/batch.out")"
for s in maps.com mech.com fmech_pol.com fpol.com ZelMapScript ZelDbeScript form_eos clear ghostview; do
    ln -s "$RECORD" "$work/bin/$s" || exit 1
done
PATH="$work/bin:$PATH"
# items DIR PATTERN: the files under "Items" (the Open filter's pattern) in
# byte order; item_row DIR PATTERN NAME: the row of one of them.
items() { (cd "$1" && for f in $2; do [ -f "$f" ] && echo "$f"; done) | LC_ALL=C sort; }
item_row() { items "$1" "$2" | grep -nx "$3" | cut -d: -f1 | awk '{ print $1 - 1 }'; }
# The row of a directory under "Directories": "../" first, then by name.
dir_row() { (cd "$1" && for f in *; do [ -d "$f" ] && echo "$f"; done) | LC_ALL=C sort | grep -nx "$2" | cut -d: -f1; }

# --- Ravlin, started above the database: File > Open, a double-click on
# "quake/" enters it, a double-click on quake.rvl takes it, Return opens it.
LC_ALL=de_DE.UTF-8 "$RAVLIN" >/dev/null 2>>"$work/program.err" &
pid=$!
XPID=$pid
wait_for 60 has_window 'Vadozu Rirozi V Avo' || fail "Ravlin shows no main window"
main=$(window 'Vadozu Rirozi V Avo')
program=Ravlin
has_selector() { has_window 'File Select'; }
menu_until has_selector "$main" has_popup f o || fail "Ravlin's File > Open shows no file selector"
selector=$(window 'File Select')
sleep 0.5
# Directories left, Items right; above the database Items holds no project.
wait_for 60 has_rows "$selector" 2 0 || fail "Items is not empty above the database: $(list_line "$selector" 2)"
shot "$selector" ravlin_open_top
double_click "$selector" 1 "$(dir_row . quake)" has_rows "$selector" 2 "$(items quake '*.rvl' | wc -l)" ||
    fail "a double-click on quake/ under Directories does not enter it"
shot "$selector" ravlin_open_quake
row=$(item_row quake '*.rvl' quake.rvl)
# The Selection field has nothing in it before; after the double-click the
# name is there, which Return (OK) opens.
opened() { has_window '.*/quake/quake\.rvl'; }
took() { opened || { focus "$selector" && xdotool key Return && wait_for 60 opened; }; }
double_click "$selector" 2 "$row" took ||
    fail "a double-click on quake.rvl under Items does not take it (OK does not open it)"
no_window 'Notice' || fail "a notice came up: the name was not taken"
shot "$main" ravlin_opened
program=Ravlin
stopped() { ! kill -0 "$pid" 2>/dev/null; }
menu_until stopped "$main" has_popup f x || fail "Ravlin still runs after File > Exit"
wait "$pid"
pid=

# --- ZelOrigin: a project beside the database in its own directory; Open
# with double-clicks, then a double-click on the event opens the chart.
mkdir zel || exit 1
db=$PWD/quake
"$ZELPROJECT" "$PWD/zel/z.est" "$db/synth.wfdisc" "$db/synth.site" "$db/synth.origin" >"$work/zel.out" 2>&1 ||
    fail "zel_project: $(cat "$work/zel.out")"
LC_ALL=de_DE.UTF-8 "$ZELORIGIN" >/dev/null 2>>"$work/program.err" &
pid=$!
XPID=$pid
wait_for 60 has_window 'Vostrel V App' || fail "ZelOrigin shows no main window"
zmain=$(window 'Vostrel V App')
program=ZelOrigin
sleep 1
menu_until has_selector "$zmain" has_popup f o || fail "ZelOrigin's File > Open shows no file selector"
selector=$(window 'File Select')
sleep 0.5
double_click "$selector" 1 "$(dir_row . zel)" has_rows "$selector" 2 "$(items zel '*.est' | wc -l)" ||
    fail "a double-click on zel/ under Directories does not enter it"
zopened() { has_window '.*/zel/z\.est'; }
ztook() { zopened || { focus "$selector" && xdotool key Return && wait_for 60 zopened; }; }
double_click "$selector" 2 "$(item_row zel '*.est' z.est)" ztook ||
    fail "a double-click on z.est under Items does not take it"
wait_for 60 no_window 'File Select' || fail "the file selector stays open"
sleep 1
shot "$zmain" zel_opened
# The event list is the main window's first list.
has_chart() { has_window 'Expected Velocities'; }
double_click "$zmain" 1 0 has_chart ||
    fail "a double-click on the event does not open the chart"
sleep 1
shot "$(window 'Expected Velocities')" zel_chart
echo "double-clicks: Ravlin's and ZelOrigin's Open (directory and file), ZelOrigin's event list"
