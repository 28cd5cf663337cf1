# What the end-to-end scripts share: the program started on a private X session (see
# scripts/xsession.sh), its windows awaited, the typical request typed and checked, windows
# checked to be centred, and a failure reported with a screenshot of the display and the
# program's output. Set e2e_name before sourcing; it names the screenshot. The Windows build's
# check (tests/windows) uses it too, with the program running under Wine.
#
# Every wait is bounded by wait_seconds: sanitizer builds start several times slower.

# shellcheck source=../../scripts/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"

wait_seconds=60
app_pid=
app_log=

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null 2>&1; then
        import -window root "$PWD/${e2e_name:-e2e}-failure.png" 2>/dev/null &&
            echo "screenshot: $PWD/${e2e_name:-e2e}-failure.png" >&2
    fi
    if [ -n "$app_log" ] && [ -s "$app_log" ]; then
        echo "--- program output" >&2
        cat "$app_log" >&2
    fi
    exit 1
}

# Starts the program in the background, its output going to the session's folder.
start_program() { # program [arguments...]
    app_log=$xsession_dir/dapplex.log
    "$@" >"$app_log" 2>&1 &
    app_pid=$!
}

# Ends the program if it still runs, then the X session.
stop_program_and_session() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    app_pid=
    app_log=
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

# Activates a window and waits until the window manager has given it the focus.
activate_window() { # window id, what it is
    timeout "$wait_seconds" xdotool windowactivate --sync "$1" || fail "$2 could not be activated"
}

key() { # keys as xdotool names them
    xdotool key --delay 40 "$@" || fail "could not press $*"
}

# Selects the entry in the given row of the focused list, counted from 0 in the order the lists
# hold them: Red, Orange, Yellow, Blue, Purple, Black, Brown, White, Custom Color. Home selects
# the first entry, then each Down moves one row on.
choose() { # row
    local downs=() row
    for ((row = 0; row < $1; row++)); do downs+=(Down); done
    key Home "${downs[@]}"
}

# From the main window just shown, active: picks Red, Blue, White and Black. The window opens
# with the focus on the tab strip; Ctrl+Tab brings the generator page ("Dapplex") to the front,
# and Tab then walks its controls in order: the followed and unfollowed link lists, the
# background list, the picture check box, the text list, Exit and Generate. The focus ends on
# the text list.
choose_typical_colors() {
    key ctrl+Tab
    key Tab
    choose 0 # Red, followed links
    key Tab
    choose 3 # Blue, unfollowed links
    key Tab
    choose 7 # White, background
    key Tab Tab
    choose 5 # Black, text
}

# Presses Generate (Esc) and dismisses the message box it shows; the focus goes back to where
# it was.
generate() {
    key Escape
    await_message_box "after Generate"
    dismiss_message_box
}

# Waits for the program's message box (titled as the program, where the main window adds the
# version) and gives it the focus.
await_message_box() { # when (for the message)
    local message
    message=$(await_window '^Dapplex$' "message box $1") || exit 1
    activate_window "$message" "the message box"
}

# Closes the focused message box with Return, its default button.
dismiss_message_box() {
    xdotool key Return || fail "could not press Return"
    xsession_poll "$wait_seconds" message_gone || fail "Return did not close the message box"
}

message_gone() { [ -z "$(visible_window '^Dapplex$')" ]; }

# Fails unless the X clipboard holds exactly the given text, compared as bytes, since $(...)
# would drop a trailing line end.
expect_clipboard() { # text, when (for the message)
    timeout "$wait_seconds" xclip -o -selection clipboard >"$xsession_dir/clipboard" ||
        fail "the clipboard could not be read $2"
    printf '%s' "$1" >"$xsession_dir/expected"
    cmp -s "$xsession_dir/expected" "$xsession_dir/clipboard" ||
        fail "$2 the clipboard holds '$(cat -A "$xsession_dir/clipboard")' (a \$ marks a line" \
            "end), expected '$1'"
}

# From the text list, Tab moves the focus to Exit; pressing it must end the program with
# status 0.
exit_by_keyboard() {
    key Tab space
    xsession_poll "$wait_seconds" program_ended || fail "the program still runs after Exit"
    wait "$app_pid"
    local status=$?
    app_pid=
    [ "$status" -eq 0 ] || fail "the program ended with status $status after Exit"
}

# ---- windows centred by their outer frames

# The program places its windows by whole pixels from twips, so allow for that rounding.
centring_tolerance=2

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
    [ "${off_x#-}" -le "$centring_tolerance" ] && [ "${off_y#-}" -le "$centring_tolerance" ] ||
        fail "$2 is not centred on the $3x$4 screen: its frame is at $x,$y, not $want_x,$want_y"
}
