#!/usr/bin/env bash
# The Windows release as a user gets it, under Wine on a private X display with openbox: installs
# the setup program silently into a fresh prefix, starts the installed program from where the
# Start-menu entry points, checks that its window sits centred by its outer frame, then by
# keyboard alone picks Red, Blue, White and Black, presses Generate, closes the confirmation and
# checks the X clipboard byte for byte, presses Exit and checks that the program ends with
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

# What the prefix holds, but for what changes by itself: temporary files, Wine's caches.
prefix_files() {
    (cd "$drive_c" && find . -path ./windows/temp -prune -o -path './users/*/Temp' -prune -o \
        -path './users/*/AppData/Local/Temp' -prune -o -print | LC_ALL=C sort)
}
prefix_files >"$xsession_dir/files-before"

# ---- install
timeout "$wait_seconds" wine "$setup" /S || fail "the setup program failed (status $?)"
[ -f "$drive_c/Program Files/Dapplex/dapplex.exe" ] || fail "the setup installed no dapplex.exe"
[ -f "$drive_c/Program Files/Dapplex/Welcome to the Dapplex!.rtf" ] ||
    fail "the setup installed no welcome document beside the program"
[ -f "$start_menu_entry" ] || fail "the setup made no Start-menu entry"
grep -qa 'dapplex.exe' "$start_menu_entry" || fail "the Start-menu entry does not name dapplex.exe"
timeout "$wait_seconds" wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 ||
    fail "the setup registered no uninstaller"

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
generate
expect_clipboard "$expected" "after Generate"
exit_by_keyboard
expect_clipboard "$expected" "after the program ended,"

# ---- uninstall
# The uninstaller copies itself away and runs from there, so its end is awaited by its effect.
timeout "$wait_seconds" wine "$uninstaller" /S || fail "the uninstaller failed (status $?)"
uninstalled() { [ ! -e "$drive_c/Program Files/Dapplex" ]; }
xsession_poll "$wait_seconds" uninstalled ||
    fail "the program's folder is still there after uninstalling:" \
        "$(ls -A "$drive_c/Program Files/Dapplex")"
prefix_files >"$xsession_dir/files-after"
diff "$xsession_dir/files-before" "$xsession_dir/files-after" >"$xsession_dir/files-left" ||
    fail "uninstalling left files behind or took some away: $(cat "$xsession_dir/files-left")"
if timeout "$wait_seconds" wine reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "uninstalling left the uninstall entry in the registry"
fi

echo "PASS: installed, centred, the clipboard held $expected during and after the program," \
    "Exit ended it with status 0, and uninstalling left nothing"
