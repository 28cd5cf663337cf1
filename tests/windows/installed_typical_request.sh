#!/usr/bin/env bash
# The Windows release as a user gets it, under Wine on a private X display with openbox: installs
# the setup program silently into a fresh prefix, starts the installed program from where the
# Start-menu entry points, checks that its window sits centred by its outer frame, then by
# keyboard alone picks Red, Blue, White and Black, presses Generate, checks the X clipboard byte
# for byte and reads the confirmation's words, presses Exit and checks that the program ends with
# status 0 and that the clipboard still holds the tag (Windows keeps it, nothing is left running
# for it). Last it uninstalls silently and checks that nothing the setup made is left.
#
# Usage: installed_typical_request.sh PATH_TO_SETUP_EXE
# On failure a screenshot of the display is left in the working directory.
set -uo pipefail

setup=${1:?usage: installed_typical_request.sh PATH_TO_SETUP_EXE}
here=$(cd "$(dirname "$0")" && pwd)
scripts=$(cd "$here/../../scripts" && pwd)
e2e_name=windows_installed_typical_request
# shellcheck source=../e2e/session.sh
source "$here/../e2e/session.sh"

expected='<BODY BGCOLOR=#FFFFFF TEXT=#000000 VLink=#FF0000 Link=#0000FF>'
confirmation="$expected   has been placed on the cliboard."
screen_width=1280 screen_height=1024
program='C:\Program Files\Dapplex\dapplex.exe'
uninstaller='C:\Program Files\Dapplex\uninstall.exe'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dapplex'

# Everything that runs in the prefix goes with it: the program, the keeper, Wine's own processes.
stop_all() {
    exec 8>&- 2>/dev/null
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        timeout 30 wineserver -k 2>/dev/null
        timeout 30 wineserver -w 2>/dev/null
    fi
    stop_program_and_session
}
trap stop_all EXIT
trap 'exit 130' INT TERM HUP

xsession_require wine wineserver xdotool xclip xwininfo timeout cmp || exit 1
[ -f "$setup" ] || fail "no setup program at $setup"
xsession_start "${screen_width}x${screen_height}" || fail "could not start the X session"
"$scripts/wine-prefix.sh" "$xsession_dir/wine" || fail "could not make a Wine prefix"
# shellcheck source=../../scripts/wine-env.sh
source "$scripts/wine-env.sh" "$xsession_dir/wine"
drive_c=$WINEPREFIX/drive_c
start_menu_entry="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Dapplex.lnk"

# Runs a Windows program to its end within the usual wait. Now and then Wine itself fails, not
# the program: it hangs or its loader dies of a signal. That is said, and the program run once
# more; any other status is the program's.
wine_run() { # program [arguments...]
    local status
    timeout "$wait_seconds" wine "$@"
    status=$?
    if [ "$status" -eq 124 ] || [ "$status" -gt 128 ]; then
        echo "Wine ended $1 with status $status; running it once more" >&2
        timeout "$wait_seconds" wine "$@"
        status=$?
    fi
    return "$status"
}

# What the prefix holds, but for what changes by itself: temporary files, Wine's caches.
prefix_files() {
    (cd "$drive_c" && find . -path ./windows/temp -prune -o -path './users/*/Temp' -prune -o \
        -path './users/*/AppData/Local/Temp' -prune -o -print | LC_ALL=C sort)
}
prefix_files >"$xsession_dir/files-before"

# ---- install
wine_run "$setup" /S || fail "the setup program failed (status $?)"
[ -f "$drive_c/Program Files/Dapplex/dapplex.exe" ] || fail "the setup installed no dapplex.exe"
[ -f "$drive_c/Program Files/Dapplex/Welcome to the Dapplex!.rtf" ] ||
    fail "the setup installed no welcome document beside the program"
[ -f "$start_menu_entry" ] || fail "the setup made no Start-menu entry"
grep -qa 'dapplex.exe' "$start_menu_entry" || fail "the Start-menu entry does not name dapplex.exe"
wine_run reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 ||
    fail "the setup registered no uninstaller"

# Whether the clipboard holds the copy of the confirmation box: its title, then its text.
copied_confirmation() {
    timeout 10 xclip -o -selection clipboard >"$xsession_dir/clipboard" 2>/dev/null || return 1
    [ "$(sed -n 2p "$xsession_dir/clipboard")" = Dapplex ] &&
        grep -Fxq -- "$confirmation" "$xsession_dir/clipboard"
}

# Whether Generate has been pressed: the tag is on the clipboard (before its confirmation shows).
generated() {
    [ -n "$(visible_window '^Dapplex$')" ] && return 0
    timeout 10 xclip -o -selection clipboard >"$xsession_dir/clipboard" 2>/dev/null &&
        printf '%s' "$expected" | cmp -s - "$xsession_dir/clipboard"
}

# Presses Generate (Esc). Should Wine lose the key all the same, a press that did nothing (no
# tag on the clipboard, no message box) within ten seconds is said, and made once more.
press_generate() {
    key Escape
    if ! xsession_poll 10 generated; then
        echo "Generate did nothing within 10 s; pressing it once more" >&2
        key Escape
    fi
}

# ---- the typical request
# A Windows session keeps running after the program ends, and with it the clipboard; under Wine
# the session ends with its last program, so a console program that waits on its input stands
# in for the rest of the desktop. It reads a pipe that this script holds open, so it ends with
# the script at the latest.
mkfifo "$xsession_dir/keeper"
wine cmd <"$xsession_dir/keeper" >/dev/null 2>&1 &
exec 8>"$xsession_dir/keeper"

start_program wine "$program"
window=$(await_window '^Dapplex 1\.0$' "the main window") || exit 1
check_centred "$window" "the main window" "$screen_width" "$screen_height"
activate_window "$window" "the main window"

choose_typical_colors
press_generate
await_message_box "after Generate"
# The tag is on the clipboard before the confirmation shows.
expect_clipboard "$expected" "while the confirmation is shown"
# Qt's message boxes on Windows copy their title, text and buttons on Ctrl+C, a line each: the
# confirmation is read as its words, not its pixels. The copy takes the clipboard, so Generate
# is pressed once more to put the tag back.
key ctrl+c
xsession_poll "$wait_seconds" copied_confirmation ||
    fail "Ctrl+C on the confirmation copied '$(cat -A "$xsession_dir/clipboard")'," \
        "not a box titled Dapplex saying '$confirmation'"
dismiss_message_box
# Under load Wine loses a key pressed while the focus comes back from a message box, unless
# the main window has been made active again first.
activate_window "$window" "the main window"
press_generate
await_message_box "after Generate again"
dismiss_message_box
activate_window "$window" "the main window"
expect_clipboard "$expected" "after Generate again"
exit_by_keyboard
expect_clipboard "$expected" "after the program ended,"

# ---- uninstall
# The uninstaller copies itself away and runs from there, so its end is awaited by its effect.
wine_run "$uninstaller" /S || fail "the uninstaller failed (status $?)"
uninstalled() { [ ! -e "$drive_c/Program Files/Dapplex" ]; }
xsession_poll "$wait_seconds" uninstalled ||
    fail "the program's folder is still there after uninstalling:" \
        "$(ls -A "$drive_c/Program Files/Dapplex")"
prefix_files >"$xsession_dir/files-after"
diff "$xsession_dir/files-before" "$xsession_dir/files-after" >"$xsession_dir/files-left" ||
    fail "uninstalling left files behind or took some away: $(cat "$xsession_dir/files-left")"
if wine_run reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "uninstalling left the uninstall entry in the registry"
fi

echo "PASS: installed, centred, the clipboard held $expected during and after the program," \
    "Exit ended it with status 0, and uninstalling left nothing"
