#!/usr/bin/env bash
# Starts the real program under openbox on screens of several sizes and checks that the main
# window, as the window manager first shows it, and the color picker, opened from the keyboard,
# sit with their outer frames (title bar and borders included) in the middle of the screen.
#
# Usage: centred_windows.sh PATH_TO_DAPPLEX [WIDTHxHEIGHT...]   (default 1280x1024 1024x768)
# On failure a screenshot of the display is left in the working directory.
set -uo pipefail

program=${1:?usage: centred_windows.sh PATH_TO_DAPPLEX [WIDTHxHEIGHT...]}
shift
screens=("$@")
[ ${#screens[@]} -ne 0 ] || screens=(1280x1024 1024x768)
here=$(cd "$(dirname "$0")" && pwd)
e2e_name=centred_windows
# shellcheck source=session.sh
source "$here/session.sh"

trap stop_program_and_session EXIT
trap 'exit 130' INT TERM HUP

xsession_require xdotool xwininfo timeout || exit 1
[ -x "$program" ] || fail "no program at $program"

for screen in "${screens[@]}"; do
    width=${screen%x*} height=${screen#*x}
    xsession_start "$screen" || fail "could not start the X session at $screen"
    start_program "$program"

    # Measured as soon as it is visible: a window put right only later would have jumped.
    window=$(await_window '^Dapplex 1\.0$' "the main window") || exit 1
    check_centred "$window" "the main window" "$width" "$height"

    # The generator page, then from its first control, the list of followed link colors, to its
    # last entry, "Custom Color", which opens the picker.
    activate_window "$window" "the main window"
    xdotool key --clearmodifiers ctrl+Tab Tab End || fail "could not type into the main window"
    picker=$(await_window '^Select A Color$' "the color picker after End") || exit 1
    check_centred "$picker" "the color picker" "$width" "$height"

    stop_program_and_session
done
echo "PASS: both windows' frames are centred on ${screens[*]}"
