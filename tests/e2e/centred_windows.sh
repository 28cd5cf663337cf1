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

# The window program places its windows by whole pixels from twips, so allow for that rounding.
tolerance=2

trap stop_program_and_session EXIT
trap 'exit 130' INT TERM HUP

xsession_require xdotool xwininfo timeout || exit 1
[ -x "$program" ] || fail "no program at $program"

# The outermost window that holds the given one: the frame the window manager put around it.
frame_of() { # window id -> frame window id
    local window=$1 tree parent root
    while :; do
        tree=$(xwininfo -tree -id "$window") || return 1
        root=$(sed -n 's/^ *Root window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
        parent=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
        [ -n "$parent" ] || return 1
        if [ "$parent" = "$root" ]; then
            echo "$window"
            return 0
        fi
        window=$parent
    done
}

geometry_of() { # window id -> "x y width height" on the screen
    local info
    info=$(xwininfo -id "$1") || return 1
    sed -n -e 's/^ *Absolute upper-left X: *//p' -e 's/^ *Absolute upper-left Y: *//p' \
        -e 's/^ *Width: *//p' -e 's/^ *Height: *//p' <<<"$info" | paste -sd ' '
}

# Checks that the frame around the window is centred on the screen, and tells where it is.
check_centred() { # window id, what it is, screen width, screen height
    local frame x y width height
    frame=$(frame_of "$1") || fail "no frame found around $2"
    read -r x y width height < <(geometry_of "$frame") || fail "no geometry for the frame of $2"
    [ -n "$height" ] || fail "unreadable geometry for the frame of $2"
    local want_x=$((($3 - width) / 2)) want_y=$((($4 - height) / 2))
    echo "$3x$4: $2, outer frame ${width}x${height} at $x,$y (centred: $want_x,$want_y)"
    local off_x=$((x - want_x)) off_y=$((y - want_y))
    [ "${off_x#-}" -le "$tolerance" ] && [ "${off_y#-}" -le "$tolerance" ] ||
        fail "$2 is not centred on the $3x$4 screen: its frame is at $x,$y, not $want_x,$want_y"
}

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
