#!/usr/bin/env bash
# Drives the real program on a private X display with real input events, by keyboard alone as a
# person could: picks Red, Blue, White and Black on the generator page with Home and the arrow
# keys, presses Generate (Esc), dismisses the confirmation, checks the X clipboard byte for
# byte, then presses Exit and checks that the program ends cleanly. Nothing depends on where the
# controls are drawn, so it holds in any font, DPI or scale.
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

xsession_require xdotool xclip timeout cmp || exit 1
[ -x "$program" ] || fail "no program at $program"
xsession_start || fail "could not start the X session"

start_program "$program"

window=$(await_window '^Dapplex 1\.0$' "the main window") || exit 1
activate_window "$window" "the main window"

choose_typical_colors
generate
expect_clipboard "$expected" "after Generate"
exit_by_keyboard

echo "PASS: the clipboard held $expected and Exit ended the program with status 0"
