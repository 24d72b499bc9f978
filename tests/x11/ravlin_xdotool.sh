#!/bin/sh
# The Ravlin program on a real X server, driven only by X input events
# (xdotool through XTEST), in a comma-decimal locale: File > Open... of a
# project that ravlin-batch prepared on a synthetic earthquake, Build >
# Moment tensor (Yes, save), View > Results (OK).  The real grisp and
# depth start from the results command and must write PostScript files
# that ghostscript reads; the plot scripts are recording stubs.  The
# computation must equal ravlin-batch's on the same database, File > Exit
# must end the program with status 0, and the project must open again in a
# new Ravlin with View > Results enabled.
# Screenshots go to SCREENSHOTS/xcb/xdotool_*.png.
#
# Arguments: Ravlin synthetic-event ravlin-batch grisp depth window_shot
#            record-args SCREENSHOTS
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: the xdotool session is skipped"; exit 77; }
command -v xdotool >/dev/null 2>&1 || { echo "xdotool missing: the xdotool session is skipped"; exit 77; }
[ $# -eq 8 ] || { echo "usage: $0 Ravlin synthetic-event ravlin-batch grisp depth window_shot record-args SCREENSHOTS"; exit 2; }

# An X server of our own (tried again when xvfb-run -a loses the race for
# a display number); input repeated until its effect is seen (wait_for,
# keys_until, menu_until), XPID being Ravlin's process id.
. "$(dirname "$0")/../support/x11_input.sh"
own_x_server "$0" "$@"

RAVLIN=$1 SYNTHETIC=$2 BATCH=$3 GRISP=$4 DEPTH=$5 SHOT=$6 RECORD=$7 SHOTS=$8/xcb
export QT_QPA_PLATFORM=xcb ZEL_ARCHITECTURE_=x86_64-pc-linux-gnu
work=$(mktemp -d) || exit 1
# The viewers keep their settings under this HOME, not the user's.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" STUB_LOG="$work/stubs.log"
mkdir -p "$HOME" "$work/bin" "$SHOTS" && mkdir -m 700 "$XDG_RUNTIME_DIR" || exit 1
rm -f "$SHOTS"/xdotool_*.png
pid=

cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    if [ -r "$work/viewers.pids" ]; then
        while read -r name vpid; do kill "$vpid" 2>/dev/null; done < "$work/viewers.pids"
    fi
    cd / && rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*"
    shot root failure >/dev/null 2>&1
    report_program Ravlin "$work/ravlin.err"
    echo "--- outside scripts called:"
    cat "$STUB_LOG" 2>/dev/null
    exit 1
}

# The first visible window of Ravlin whose name matches an extended regular
# expression.
window() { window_named "$1"; }
has_window() { [ -n "$(window "$1")" ]; }
# A visible window of Ravlin other than the main window and its menus.
dialog() {
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        [ "$w" != "$main" ] || continue
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" != Ravlin ] || continue
        echo "$w"
        return
    done
}
has_dialog() { [ -n "$(dialog)" ]; }
# Menu pop-ups carry the program's name.
no_notice() { ! has_window 'Notice'; }
has_popup() { has_window 'Ravlin'; }

# shot WINDOW NAME: a screenshot of one window (or "root").
shot() { "$SHOT" "$1" "$SHOTS/xdotool_$2.png"; }

# focus WINDOW: gives the keyboard to a window (there is no window manager).
focus() { give_keyboard "$1"; }

# menu CHECK MNEMONIC KEY...: opens a menu of the main window with Alt and
# its mnemonic and presses the keys in the open menu, until CHECK sees
# their effect.
menu() {
    local check mnemonic
    check=$1 mnemonic=$2
    shift 2
    menu_until "$check" "$main" has_popup "$mnemonic" "$@" || fail "menu alt+$mnemonic $* has no effect"
}

# --- a synthetic thrust 30 km deep and a project on it, as in the README.
cd "$work" || exit 1
"$SYNTHETIC" --out quake --event 12,140,30 --mechanism 30,45,90,1e20 \
    --station ST01,46.3,148.3 --station ST02,33.8,-172.9 --station ST03,-3.0,-159.5 \
    --station ST04,-46.1,-167.0 --station ST05,-72.8,104.0 --station ST06,-11.6,107.5 \
    --station ST07,15.0,83.4 --station ST08,55.5,67.9 >/dev/null || fail "synthetic-event"
cd quake || exit 1
LC_ALL=C "$BATCH" --project quake.rvl --database synth --depths 10,5,8 >"$work/batch.out" 2>&1 || fail "ravlin-batch"
grep -q 'Best solution: depth 30 km, moment 1e+20 N m, strike 30, dip 45, slip 90' "$work/batch.out" ||
    fail "ravlin-batch does not find the generated thrust: $(grep 'Best solution' "$work/batch.out")"
# ravlin-batch's results are the reference; Ravlin computes its own on the
# project as Save leaves it before Moment tensor (no inversion done).
mv quake.RVL "$work/batch.RVL" || exit 1
sed 's/^1 Enable_Kelvo$/0 Enable_Kelvo/' quake.rvl > quake.tmp && mv quake.tmp quake.rvl || exit 1
grep -qx '0 Enable_Kelvo' quake.rvl || fail "the prepared project has no line '0 Enable_Kelvo'"
kel=quake.RVL/KEL_VO

# Outside scripts record their calls; grisp and depth are the real ones,
# started by their plain names, noting their process ids.
for s in maps.com mech.com fmech_pol.com fpol.com ZelMapScript ZelDbeScript form_eos clear ghostview; do
    ln -s "$RECORD" "$work/bin/$s" || exit 1
done
for v in grisp depth; do
    real=$GRISP
    [ $v = depth ] && real=$DEPTH
    printf '#!/bin/sh\necho "%s $$" >> "%s/viewers.pids"\necho "%s $*" >> "%s/viewers.log"\nexec "%s" "$@"\n' \
        $v "$work" $v "$work" "$real" > "$work/bin/$v"
    chmod +x "$work/bin/$v"
done
PATH="$work/bin:$PATH"

# Ravlin runs in a German-speaking session, whose numbers have decimal
# commas: the files it writes must still equal ravlin-batch's, written
# under "C".
locale -a 2>/dev/null | grep -qix 'de_DE.utf8' || fail "the locale de_DE.UTF-8 is not installed (package locales-all)"

# start_ravlin: Ravlin in the current directory; sets pid and main.
start_ravlin() {
    LC_ALL=de_DE.UTF-8 "$RAVLIN" >/dev/null 2>>"$work/ravlin.err" &
    pid=$!
    XPID=$pid
    wait_for 60 has_window 'Vadozu Rirozi V Avo' || fail "no main window"
    main=$(window 'Vadozu Rirozi V Avo')
    sleep 1
}

has_selector() { has_window 'File Select'; }
project_open() { has_window '.*/quake/quake\.rvl'; }

# open_project SHOT: File > Open..., then in the file selector Tab to
# "Selection", type the name, Return.
open_project() {
    menu has_selector f o
    selector=$(window 'File Select')
    focus "$selector" || fail "the file selector does not take the keyboard"
    xdotool key --delay 100 Tab Tab Tab Tab
    xdotool type --delay 60 quake.rvl
    sleep 0.5
    [ -z "$1" ] || shot "$selector" "$1" || fail "screenshot of the file selector"
    keys_until project_open "$selector" Return || fail "the project did not open (main window not named after it)"
    sleep 0.5
}

# exit_ravlin: File > Exit must end the program with status 0.
running() { kill -0 "$pid" 2>/dev/null; }
stopped() { ! running; }
exit_ravlin() {
    menu stopped f x
    wait "$pid"
    status=$?
    pid=
    [ $status -eq 0 ] || fail "Ravlin ended with status $status"
}

# --- Ravlin opens the project.
start_ravlin
open_project file_select
shot "$main" opened || fail "screenshot of the main window"

# --- Build > Moment tensor (the item after Polarity): notices are
# acknowledged until the question "Save your Project File ...?", answered Yes.
asking() { has_window 'Notice|Yes or No'; }
menu asking b Down Return
answered() {
    if has_window 'Yes or No'; then
        question=$(window 'Yes or No')
        sleep 0.3
        shot "$question" save_question
        keys_until closed "$question" Return || fail "the question does not take Return"
        return 0
    fi
    if has_window 'Notice'; then
        notice=$(window 'Notice')
        sleep 0.3
        shot "$notice" notice
        keys_until closed "$notice" Return || fail "the notice does not take Return"
    fi
    return 1
}
wait_for 120 answered || fail "Build > Moment tensor asked no question"

# The computation ends with the project saved again, the inversion done.
done_computing() { [ -s "$kel/epsamdpt" ] && grep -qx '1 Enable_Kelvo' quake.rvl; }
computed() {
    no_notice || { shot "$(window 'Notice')" error_notice; fail "a notice came up during the computation"; }
    done_computing
}
wait_for 300 computed || fail "the computation did not end within 5 minutes"
sleep 1
no_notice || { shot "$(window 'Notice')" error_notice; fail "a notice came up after the computation"; }
cmp -s "$kel/epsamdpt" "$work/batch.RVL/KEL_VO/epsamdpt" || fail "the residual against depth differs from ravlin-batch's"

# --- View > Results (the last item): the dialog's values as they stand, OK.
menu has_dialog v Up Return
results=$(dialog)
sleep 0.5
shot "$results" results_dialog || fail "screenshot of the results dialog"
keys_until closed "$results" Return || fail "the results dialog does not take Return"

# The viewers write their PostScript files and show their windows.
gs_reads() { [ -s "$1" ] && gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage "$1" >/dev/null 2>&1; }
for ps in quake.RVL/RESULTS/DEPTH.PS/am_depth.ps quake.RVL/RESULTS/OBS_CALC.PS/am_obs_calc.ps; do
    wait_for 60 gs_reads "$ps" || fail "$ps missing or not read by ghostscript"
done
viewer_window() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1; }
has_viewer_window() { [ -n "$(viewer_window "$1")" ]; }
while read -r name vpid; do
    wait_for 60 has_viewer_window "$vpid" || fail "$name shows no window"
    w=$(viewer_window "$vpid")
    xdotool windowraise "$w" 2>/dev/null
    sleep 1
    shot "$w" "$name" || fail "screenshot of $name"
done < "$work/viewers.pids"
shot root screen

# Every computation and result file as ravlin-batch wrote it (residuals,
# mechanisms, spectra), so the best solution is the generated thrust.
differ=
for f in $(ls "$work/batch.RVL/KEL_VO"); do
    cmp -s "$kel/$f" "$work/batch.RVL/KEL_VO/$f" || differ="$differ $f"
done
[ -z "$differ" ] || fail "files in KEL_VO differ from ravlin-batch's:$differ"
grep -qx 'depth epsamdpt ../RESULTS/DEPTH.PS/am_depth.ps' "$work/viewers.log" || fail "depth's command line"
grep -qx 'grisp ./ first ../RESULTS/OBS_CALC.PS/am_obs_calc.ps' "$work/viewers.log" || fail "grisp's command line"
grep -qx 'maps.com \[am__ax.cpt\] \[../RESULTS/MAPS.PS/am_map.ps\] \[am__te.map\]' "$STUB_LOG" || fail "maps.com not called"
grep -qx 'mech.com \[equimech\] \[../RESULTS/MECHA.PS/equi_mech.ps\]' "$STUB_LOG" || fail "mech.com not called"

# --- The viewers go; File > Exit.
while read -r name vpid; do kill "$vpid" 2>/dev/null; done < "$work/viewers.pids"
shot "$main" after_results
exit_ravlin

# --- A new Ravlin opens the project with View > Results enabled: the last
# item of View brings the results dialog (titled with the project file), which
# Escape closes.
start_ravlin
open_project
menu has_dialog v Up Return
results=$(dialog)
xdotool getwindowname "$results" | grep -Eqx '.*/quake/quake\.rvl' ||
    fail "the re-opened project's last View item is not Results: $(xdotool getwindowname "$results")"
keys_until closed "$results" Escape || fail "Escape does not close the results dialog"
exit_ravlin
echo "Ravlin driven by X input events: Open, Moment tensor, Results, Exit, Open again"
