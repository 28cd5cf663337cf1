#!/usr/bin/env bash
# Drives the real program on a private X display with real input events: picks Red, Blue,
# White and Black on the generator page, presses Generate, dismisses the confirmation, checks
# the X clipboard, then presses Exit and checks that the program ends cleanly.
#
# Usage: typical_request.sh PATH_TO_DAPPLEX
# On failure a screenshot of the display is left in the working directory.
set -uo pipefail

program=${1:?usage: typical_request.sh PATH_TO_DAPPLEX}
here=$(cd "$(dirname "$0")" && pwd)
e2e_name=typical_request
# shellcheck source=session.sh
source "$here/session.sh"

expected='<BODY BGCOLOR=#FFFFFF TEXT=#000000 VLink=#FF0000 Link=#0000FF>'

trap stop_program_and_session EXIT
trap 'exit 130' INT TERM HUP

xsession_require xdotool xwininfo xclip timeout || exit 1
[ -x "$program" ] || fail "no program at $program"
xsession_start || fail "could not start the X session"

start_program "$program"

window=$(await_window '^Dapplex 1\.0$' "the main window") || exit 1
activate_window "$window" "the main window"

# Top-left corner of the window's client area on the screen. (xdotool's own geometry counts the
# frame offset twice under a reparenting window manager, so ask xwininfo.)
geometry=$(xwininfo -id "$window") || fail "no geometry for window $window"
origin_x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$geometry")
origin_y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$geometry")
[ -n "$origin_x" ] && [ -n "$origin_y" ] || fail "unreadable geometry: $geometry"

# The window's layout is fixed in pixels: the page sits at (9, 33) in the window, each group box
# at its place on the page and each list at its place in its group box. A list has a 1 pixel
# frame and rows one line of the 8 point face high (13 px with DejaVu Sans at 96 DPI); it shows
# four of its nine entries.
page_x=9 page_y=33
row_height=13
declare -A list_x=([1]=$((3 + 30)) [2]=$((3 + 30)) [3]=$((147 + 33)) [4]=$((297 + 27)))
declare -A list_y=([1]=$((3 + 42)) [2]=$((3 + 129)) [3]=$((3 + 42)) [4]=$((3 + 42)))

move_to() { # x y, in window coordinates
    xdotool mousemove --sync $((origin_x + $1)) $((origin_y + $2)) ||
        fail "could not move the pointer to ($1, $2)"
}

click_at() { # x y, in window coordinates
    move_to "$1" "$2"
    xdotool click 1 || fail "could not click at ($1, $2)"
}

list_point() { # list row -> "x y" of the middle of that visible row
    echo $((page_x + list_x[$1] + 20)) $((page_y + list_y[$1] + 1 + $2 * row_height + row_height / 2))
}

click_row() { # list row
    # shellcheck disable=SC2046
    click_at $(list_point "$1" "$2")
}

scroll_to_end() { # list
    # Over the second row: a move to where the pointer already is would never be reported.
    # shellcheck disable=SC2046
    move_to $(list_point "$1" 1)
    # Three lines a notch; three notches pass the last of the five hidden entries.
    xdotool click --repeat 3 --delay 30 5 || fail "could not scroll list $1"
}

# Ctrl+Tab brings the generator page ("Dapplex") to the front.
xdotool key ctrl+Tab || fail "could not press Ctrl+Tab"

# Entries: Red, Orange, Yellow, Blue, Purple, Black, Brown, White, Custom Color.
click_row 1 0 # Red, followed links
click_row 2 3 # Blue, unfollowed links
# Scrolled to the end a list shows Black, Brown, White and Custom Color.
scroll_to_end 3
click_row 3 2 # White, background
scroll_to_end 4
click_row 4 0 # Black, text

# Generate: 97 x 43 at (336, 159) on the page.
click_at $((page_x + 336 + 48)) $((page_y + 159 + 21))

message=$(await_window '^Dapplex$' "message box after Generate") || exit 1
activate_window "$message" "the message box"
xdotool key Return || fail "could not press Return"
message_gone() { [ -z "$(visible_window '^Dapplex$')" ]; }
xsession_poll "$wait_seconds" message_gone || fail "Return did not close the message box"

clipboard=$(timeout "$wait_seconds" xclip -o -selection clipboard) ||
    fail "the clipboard could not be read"
[ "$clipboard" = "$expected" ] ||
    fail "clipboard holds '$clipboard', expected '$expected'"

# Exit: 97 x 43 at (144, 159) on the page.
click_at $((page_x + 144 + 48)) $((page_y + 159 + 21))
xsession_poll "$wait_seconds" program_ended || fail "the program still runs after Exit"
wait "$app_pid"
status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status after Exit"

echo "PASS: the clipboard held $expected and Exit ended the program with status 0"
