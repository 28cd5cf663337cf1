#!/usr/bin/env bash
# Drives the real program on a private X display with real input events, by keyboard alone as a
# person could: picks Red, Blue, White and Black on the generator page with the arrow keys,
# presses Generate (Esc), dismisses the confirmation, checks the X
# clipboard byte for byte, then presses Exit and checks that the program ends cleanly. Nothing
# depends on where the controls are drawn, so it holds in any font, DPI or scale.
#
# Usage: typical_request.sh PATH_TO_DAPPLEX
# On failure a screenshot of the display is left in the working directory.
set -uo pipefail

program=${1:?usage: typical_request.sh PATH_TO_DAPPLEX}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/xsession.sh
source "$here/../../scripts/xsession.sh"

expected='<BODY BGCOLOR=#FFFFFF TEXT=#000000 VLink=#FF0000 Link=#0000FF>'
# Sanitizer builds start several times slower; every wait is bounded by this.
wait_seconds=60

app_pid=
app_log=

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null 2>&1; then
        import -window root "$PWD/typical_request-failure.png" 2>/dev/null &&
            echo "screenshot: $PWD/typical_request-failure.png" >&2
    fi
    if [ -n "$app_log" ] && [ -s "$app_log" ]; then
        echo "--- program output" >&2
        cat "$app_log" >&2
    fi
    exit 1
}

cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    xsession_stop
}
# A program that has ended but is not yet waited for still has a process entry, as a zombie.
program_ended() { ! ps -o stat= -p "$app_pid" | grep -qv Z; }

visible_window() { # title pattern -> first window id, if any
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1
}

# Prints the id of the first visible window whose title matches, once there is one; fails at
# once if the program has ended, and after the usual wait otherwise.
await_window() { # title pattern, what it is
    local deadline=$((SECONDS + wait_seconds)) id
    while :; do
        id=$(visible_window "$1")
        [ -n "$id" ] && echo "$id" && return 0
        program_ended && fail "the program ended while waiting for $2"
        [ "$SECONDS" -lt "$deadline" ] || fail "no $2 within ${wait_seconds} s"
        sleep 0.02
    done
}

trap cleanup EXIT
trap 'exit 130' INT TERM HUP

xsession_require xdotool xclip timeout cmp od || exit 1
[ -x "$program" ] || fail "no program at $program"
xsession_start || fail "could not start the X session"

app_log=$xsession_dir/dapplex.log
"$program" >"$app_log" 2>&1 &
app_pid=$!

window=$(await_window '^Dapplex 1\.0$' "the main window") || exit 1
timeout "$wait_seconds" xdotool windowactivate --sync "$window" ||
    fail "the main window could not be activated"

key() { # keys as xdotool names them
    xdotool key --delay 40 "$@" || fail "could not press $*"
}

# Selects the entry in the given row of the focused list, counted from 0 in the order the lists
# hold them: Red, Orange, Yellow, Blue, Purple, Black, Brown, White, Custom Color. Down then Up
# selects the first entry whether or not Down alone would, then each Down moves one row on.
choose() { # row
    local downs=()
    for ((row = 0; row < $1; row++)); do downs+=(Down); done
    key Down Up "${downs[@]}"
}

# The window opens with the focus on the tab strip; Ctrl+Tab brings the generator page
# ("Dapplex") to the front, and Tab then walks its controls in order: the followed and unfollowed
# link lists, the background list, the picture check box, the text list, Exit and Generate.
key ctrl+Tab
key Tab
choose 0 # Red, followed links
key Tab
choose 3 # Blue, unfollowed links
key Tab
choose 7 # White, background
key Tab Tab
choose 5 # Black, text

# Esc is Generate.
key Escape

message=$(await_window '^Dapplex$' "message box after Generate") || exit 1
timeout "$wait_seconds" xdotool windowactivate --sync "$message" ||
    fail "the message box could not be activated"
xdotool key Return || fail "could not press Return"
message_gone() { [ -z "$(visible_window '^Dapplex$')" ]; }
xsession_poll "$wait_seconds" message_gone || fail "Return did not close the message box"

# The clipboard must hold the tag and nothing more: compared as bytes, since $(...) would drop
# a trailing line end.
timeout "$wait_seconds" xclip -o -selection clipboard >"$xsession_dir/clipboard" ||
    fail "the clipboard could not be read"
printf '%s' "$expected" >"$xsession_dir/expected"
cmp -s "$xsession_dir/expected" "$xsession_dir/clipboard" ||
    fail "clipboard holds '$(cat -A "$xsession_dir/clipboard")' (a \$ marks a line end)," \
        "expected '$expected'"

# The focus is back on the text list; Tab moves it to Exit.
key Tab space
xsession_poll "$wait_seconds" program_ended || fail "the program still runs after Exit"
wait "$app_pid"
status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status after Exit"

echo "PASS: the clipboard held $expected and Exit ended the program with status 0"
