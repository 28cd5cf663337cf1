#!/usr/bin/env bash
# Shows that the tag outlives the program on Wayland. On a headless sway (a wlroots compositor,
# without a clipboard manager) the program is driven by keyboard (wtype) to generate the tag
# for Red, Blue, White and Black; sway then closes its window, as its window manager. The
# program must end with status 0 and leave exactly one process, which opens no window; then
# `wl-paste -n` gives exactly the tag, offered as plain text under the five names wl-copy gives
# it (the two text/plain types, TEXT, STRING and UTF8_STRING), and once `wl-copy` has copied
# something else nothing the program started is left within a second. The program runs under
# tests/e2e/subreaper.py, which sees every process it started, however detached.
#
# Usage: scripts/check-wayland-clipboard.sh [PATH_TO_DAPPLEX]   (build/dapplex if not given)
#
# sway refuses to run as root; run as root, the check runs as the user nobody, on a copy of the
# program in a private folder. Exits 77 (a skip to CTest) when a tool it needs is missing;
# with CI set (CI=true) that is a failure, since nothing may go unchecked.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
tag='<BODY BGCOLOR=#FFFFFF TEXT=#000000 VLink=#FF0000 Link=#0000FF>'
wait_seconds=60
# Whatever keeps the tag ends within a second of another copy.
give_way_seconds=1

# ---- inside: as an ordinary user, in the private folder that the outer part prepared

if [ "${1:-}" = --inside ]; then
    folder=$2
    cd "$folder" || exit 1
    export HOME=$folder XDG_CONFIG_HOME=$folder/config XDG_CACHE_HOME=$folder/cache
    export XDG_DATA_HOME=$folder/data XDG_RUNTIME_DIR=$folder/runtime
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset DISPLAY WAYLAND_DISPLAY SWAYSOCK DBUS_SESSION_BUS_ADDRESS

    sway_pid="" reaper="" bus_pid=""
    fail() {
        echo "FAIL: $*" >&2
        if [ -s "$folder/dapplex.log" ]; then
            echo "--- program output" >&2
            cat "$folder/dapplex.log" >&2
        fi
        exit 1
    }
    clean_up() {
        local child
        if [ -n "$reaper" ]; then
            for child in $(ps -o pid= --ppid "$reaper" 2>/dev/null); do
                kill "$child" 2>/dev/null
            done
            kill "$reaper" 2>/dev/null
        fi
        # wl-copy's own copy ends with the compositor.
        [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null
        [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
        wait 2>/dev/null
    }
    trap clean_up EXIT
    trap 'exit 130' INT TERM HUP

    # For xsession_poll alone: this session is Wayland's, not a private X display.
    # shellcheck source=xsession.sh
    source "$folder/xsession.sh"

    # A session bus of the session's own, as every desktop has; the program's accessibility
    # bridge asks for one.
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$folder/bus-address" \
        </dev/null >/dev/null 2>"$folder/bus.log" &
    bus_pid=$!
    xsession_poll 20 grep -qs . "$folder/bus-address" ||
        fail "the session bus did not start: $(cat "$folder/bus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$folder/bus-address")
    export DBUS_SESSION_BUS_ADDRESS

    # A compositor on no hardware: outputs in memory, no input devices but wtype's.
    cat >"$XDG_CONFIG_HOME/sway.conf" <<'EOF'
output HEADLESS-1 resolution 1280x1024
xwayland disable
EOF
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$XDG_CONFIG_HOME/sway.conf" >"$folder/sway.log" 2>&1 &
    sway_pid=$!
    sway_ready() {
        local socket
        for socket in "$XDG_RUNTIME_DIR"/wayland-[0-9]; do [ -S "$socket" ] && break; done
        [ -S "${socket:-}" ] && WAYLAND_DISPLAY=${socket##*/} &&
            SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null) && [ -S "$SWAYSOCK" ]
    }
    xsession_poll 20 sway_ready || fail "sway did not start: $(cat "$folder/sway.log")"
    export WAYLAND_DISPLAY SWAYSOCK

    # The titles of the compositor's windows, the focused one marked with a leading "*".
    windows() {
        swaymsg -t get_tree -r | python3 -c '
import json, sys
def walk(node):
    if node.get("pid"):
        print(("*" if node.get("focused") else "") + (node.get("name") or ""))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
    }
    focused() { windows | grep -qx "\*$1"; }
    no_window() { [ -z "$(windows)" ]; }
    # Each wtype is a new virtual keyboard, which the program must bind before keys reach it.
    keys() { # wtype's options
        wtype -s 1000 "$@" -s 100 || fail "wtype could not type"
    }
    presses() { # key names -> wtype's options for pressing and releasing each in turn
        local name
        for name in "$@"; do printf -- '-k %s -s 40 ' "$name"; done
    }
    downs() { local n; for ((n = 0; n < $1; n++)); do printf 'Down '; done; }
    record_has() { grep -q "$1" "$folder/record"; }
    process_gone() { ! ps -o stat= -p "$1" | grep -qv Z; }
    # Nothing the program left runs on: the subreaper's children have ended.
    nothing_left() { ! ps -o stat= --ppid "$reaper" | grep -qv Z; }

    : >"$folder/record"
    : >"$folder/started"
    mkfifo "$folder/output"
    (cat <"$folder/output" >"$folder/dapplex.log" && : >"$folder/closed") &
    QT_QPA_PLATFORM=wayland python3 "$folder/subreaper.py" "$folder/record" "$folder/dapplex" \
        >"$folder/output" 2>&1 &
    reaper=$!

    xsession_poll "$wait_seconds" focused 'Dapplex 1\.0' ||
        fail "no focused main window: $(windows)"
    # As typical_request.sh does it on X11: Ctrl+Tab to the generator page, then the lists
    # one after another, and Esc for Generate.
    # shellcheck disable=SC2046 # the options are words
    keys -M ctrl -k Tab -m ctrl -s 40 $(presses Tab Home Tab Home $(downs 3) Tab Home $(downs 7) \
        Tab Tab Home $(downs 5) Escape)
    xsession_poll "$wait_seconds" focused 'Dapplex' ||
        fail "no message box after Generate: $(windows)"
    keys -k Return
    xsession_poll "$wait_seconds" focused 'Dapplex 1\.0' ||
        fail "the message box did not close: $(windows)"
    [ "$(wl-paste -n)" = "$tag" ] || fail "after Generate the clipboard holds '$(wl-paste -n)'"

    swaymsg '[title="^Dapplex 1\.0$"] kill' >/dev/null || fail "sway could not close the window"
    xsession_poll "$wait_seconds" record_has '^program ' ||
        fail "the program still runs after sway closed it"
    status=$(sed -n 's/^program //p' "$folder/record")
    [ "$status" = 0 ] || fail "the program ended with status $status"
    xsession_poll "$wait_seconds" test -e "$folder/closed" ||
        fail "the program's output stays open after it has ended: something it started holds it"

    left=$(ps -o pid=,args= --ppid "$reaper")
    [ "$(wc -l <<<"$left")" -eq 1 ] && [ -n "$left" ] ||
        fail "expected one process to keep the tag, found: ${left:-none}"
    no_window || fail "a window is open after the program ended: $(windows)"
    # wl-copy keeps what it reads from its input in a folder of its own under /tmp, and ends
    # as an `rm` of it, a program started only once another copy has come.
    buffers=$(find /tmp -maxdepth 1 -name 'wl-copy-buffer-*' -newer "$folder/started" 2>/dev/null)
    [ -z "$buffers" ] || fail "the tag is kept in a file: $buffers"
    wl-paste -n >"$folder/pasted" 2>&1 || fail "nothing to paste after the program ended"
    printf '%s' "$tag" >"$folder/expected"
    cmp -s "$folder/pasted" "$folder/expected" ||
        fail "after the program ended wl-paste -n gives '$(cat -A "$folder/pasted")'"
    types=$(wl-paste --list-types | LC_ALL=C sort | tr '\n' ' ')
    [ "$types" = "STRING TEXT UTF8_STRING text/plain text/plain;charset=utf-8 " ] ||
        fail "after the program ended the tag is offered as $types"

    wl-copy 'copied elsewhere' >/dev/null 2>&1 || fail "wl-copy could not copy"
    # The bound is on what keeps the tag; the subreaper ends after it, in its own time.
    xsession_poll "$give_way_seconds" nothing_left ||
        fail "still running ${give_way_seconds} s after another copy:" \
            "$(ps -o pid=,args= --ppid "$reaper")"
    xsession_poll "$wait_seconds" process_gone "$reaper" || fail "the subreaper did not end"
    [ "$(wl-paste -n)" = 'copied elsewhere' ] || fail "the other copy did not reach the clipboard"
    echo "PASS: after sway closed the window, wl-paste gave the tag (offered as $types) from" \
        "$(awk '{print $2}' <<<"$left"), which ended when another program copied"
    exit 0
fi

# ---- outside: prepares the private folder, and becomes an ordinary user if need be

program=$(realpath "${1:-$here/../build/dapplex}")
skip=77
case ${CI:-} in "" | false | 0) ;; *) skip=1 ;; esac
missing=()
for tool in sway swaymsg wtype wl-copy wl-paste python3 setpriv mkfifo dbus-daemon; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -ne 0 ]; then
    echo "missing tools: ${missing[*]} (scripts/install-deps.sh installs them)" >&2
    exit $skip
fi
[ -x "$program" ] || { echo "FAIL: no program at $program" >&2; exit 1; }

folder=$(mktemp -d "${TMPDIR:-/tmp}/dapplex-wayland.XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
cp "$program" "$folder/dapplex"
welcome="$(dirname "$program")/Welcome to the Dapplex!.rtf"
[ -f "$welcome" ] && cp "$welcome" "$folder/"
cp "$here/check-wayland-clipboard.sh" "$here/xsession.sh" "$here/../tests/e2e/subreaper.py" \
    "$folder/"

if [ "$(id -u)" -ne 0 ]; then
    bash "$folder/check-wayland-clipboard.sh" --inside "$folder"
    exit
fi
# Only what the check needs, and what the sanitizers are told, goes along; a suppressions file
# named there is copied into the private folder, where the user nobody can read it.
environment=(PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8)
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    options=${!name:-}
    if [[ $options =~ (^|:)suppressions=([^:]+) ]]; then
        cp "${BASH_REMATCH[2]}" "$folder/$name.supp"
        options=${options/suppressions=${BASH_REMATCH[2]}/suppressions=$folder/$name.supp}
    fi
    [ -n "$options" ] && environment+=("$name=$options")
done
chown -R nobody "$folder"
setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
    env -i "${environment[@]}" bash "$folder/check-wayland-clipboard.sh" --inside "$folder"
