# X input for the test scripts on a real X server; sourced by them.
#
# A key sent through XTEST can arrive before the window it is meant for
# takes it, most of all on a busy machine, and xdotool's exit status says
# nothing about that ("key --window" even fails with BadWindow once the
# window has closed).  So every input here is repeated until its effect is
# seen, within a bound, and goes to a window only while that window is
# still shown.  Each wait for the program is timed by the clock and allows
# a minute: a busy machine can take many seconds over one window.  Keys go
# through XTEST to the window that has the keyboard, never with --window.
#
# The caller sets XPID to the process id of the program under test.
# A CHECK below is the name of a shell function (or command) without
# arguments that succeeds once the input has had its effect.
# A CHECK runs inside these functions, whose local variables (check, win,
# popup, try, end, ...) hide the caller's of the same name: a CHECK must
# not read a variable of those names.

# own_x_server "$0" "$@": without an X server of its own the script runs
# itself again under one (xvfb-run -a, 1280 x 1024) and ends with that
# run's status; under it, own_x_server returns once the server answers.
# xvfb-run -a can lose the race for a display number against another X
# server starting at the same moment, and then runs the script without a
# server: the script ends at once and is tried again, at most three times.
# The server runs with -noreset: by default it resets when its last client
# closes, and a program started in that moment (the second viewer after the
# first one's box was closed) finds no server to answer.
own_x_server() {
    local attempt status
    if [ -n "$X11_INPUT_MARK" ]; then
        xdotool getmouselocation >/dev/null 2>&1 || exit 1
        : > "$X11_INPUT_MARK/started"
        return 0
    fi
    X11_INPUT_MARK=$(mktemp -d) || exit 1
    export X11_INPUT_MARK
    status=1
    for attempt in 1 2 3; do
        xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
        status=$?
        [ -e "$X11_INPUT_MARK/started" ] && break
        echo "the X server did not start (attempt $attempt)"
        sleep 1
    done
    rm -rf "$X11_INPUT_MARK"
    exit $status
}

# wait_for SECONDS COMMAND...: runs COMMAND at once and then every 0.2 s
# until it succeeds; false once more than SECONDS have passed (by the clock
# in whole seconds: on a busy machine each run of COMMAND may take long).
wait_for() {
    local end
    end=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -le "$end" ] || return 1
        sleep 0.2
    done
}

# shown WINDOW: the window is one of XPID's visible windows.
shown() { xdotool search --onlyvisible --pid "$XPID" 2>/dev/null | grep -qx "$1"; }

# window_named REGEX: the first of XPID's visible windows whose whole name
# matches the extended regular expression REGEX.
window_named() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$XPID" 2>/dev/null); do
        if xdotool getwindowname "$w" 2>/dev/null | grep -Eqx "$1"; then
            echo "$w"
            return
        fi
    done
}

# give_keyboard WINDOW: gives the keyboard to the window (there is no window
# manager); false when the window is gone or does not take it within a
# minute.
give_keyboard() {
    shown "$1" && timeout 60 xdotool windowfocus --sync "$1" 2>/dev/null && shown "$1"
}

# closed: within keys_until, WINDOW is no longer shown.
closed() { ! shown "$closing_window"; }

# keys_until CHECK WINDOW KEY...: gives WINDOW the keyboard and presses the
# keys, until CHECK succeeds (the CHECK "closed": until WINDOW has gone):
# at most 5 times, waiting up to 60 s for CHECK after each.  Nothing is
# sent once WINDOW is gone.
keys_until() {
    local check win try
    check=$1 win=$2
    closing_window=$2
    shift 2
    try=0
    while [ $try -lt 5 ]; do
        $check && return 0
        if give_keyboard "$win"; then
            xdotool key --delay 100 "$@" 2>/dev/null
        fi
        wait_for 60 "$check" && return 0
        try=$((try + 1))
    done
    return 1
}

# menu_until CHECK WINDOW POPUP MNEMONIC KEY...: opens a menu of WINDOW with
# alt+MNEMONIC, repeated until POPUP (a check) sees the menu open, then
# presses KEY... in the open menu, until CHECK succeeds: at most 5 times,
# waiting up to 60 s for the menu and for CHECK after each.  A menu still
# open when the keys are to be sent again is closed with Escape first, so
# that no key counts twice.
menu_until() {
    local check win popup mnemonic try
    check=$1 win=$2 popup=$3 mnemonic=$4
    shift 4
    try=0
    while [ $try -lt 5 ]; do
        $check && return 0
        if $popup; then
            xdotool key Escape 2>/dev/null
            if ! wait_for 60 not "$popup"; then
                try=$((try + 1))
                continue
            fi
        fi
        if give_keyboard "$win"; then
            xdotool key "alt+$mnemonic" 2>/dev/null
            wait_for 60 "$popup"
        fi
        if $popup; then
            # The open menu takes every key the program gets.
            sleep 0.3
            xdotool key --delay 150 "$@" 2>/dev/null
        fi
        wait_for 60 "$check" && return 0
        try=$((try + 1))
    done
    return 1
}

# not COMMAND...: succeeds when COMMAND fails.
not() { ! "$@"; }

# report_program NAME ERRFILE: what a failed test shows of the program
# under test, XPID's visible windows and the last lines of its standard
# error (ERRFILE).
report_program() {
    local w
    echo "--- $1's visible windows:"
    for w in $(xdotool search --onlyvisible --pid "$XPID" 2>/dev/null); do
        echo "$w $(xdotool getwindowname "$w" 2>/dev/null)"
    done
    echo "--- $1's standard error (last lines):"
    tail -n 15 "$2" 2>/dev/null
}
