#!/usr/bin/env bash
# The X11 keeper on a private display, taking the clipboard over from a stand-in for the
# program (clipboard_client own): it takes it with the time the program took it at, and never
# from a newer copy; it says so at once on its output and then lets go of it; it offers exactly
# the text it read, in the plain-text forms (UTF8_STRING, STRING, TEXT) and no other, and answers
# as ICCCM asks (MULTIPLE, times that wrap, only the server's requests, events of 32 bytes with
# zeros past their fields); its window is never shown; it ends, with status 0, as soon as
# another client copies or the display closes, or once a clipboard manager that took the
# clipboard over has answered (or had its time); with no text, or named no owner, it takes
# nothing.
#
# Usage: keepclipboard_test.sh PATH_TO_KEEPER PATH_TO_SELECTION_OWNER PATH_TO_CLIPBOARD_CLIENT
set -uo pipefail

usage="usage: keepclipboard_test.sh PATH_TO_KEEPER PATH_TO_SELECTION_OWNER PATH_TO_CLIPBOARD_CLIENT"
keeper=${1:?$usage}
selection_owner=${2:?$usage}
client=${3:?$usage}
# shellcheck source=../../scripts/xsession.sh
source "$(dirname "$0")/../../scripts/xsession.sh"

started=()
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
clean_up() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    xsession_stop
}
trap clean_up EXIT
trap 'exit 130' INT TERM HUP

# Whatever keeps the text gives way to another copy within a second, and ends with the session
# as soon.
give_way_seconds=1
tag='<BODY BGCOLOR=#FFFFFF TEXT=#000000 VLink=#FF0000 Link=#0000FF>'

xsession_require xclip xwininfo timeout cmp || exit 1
for tool in "$keeper" "$selection_owner" "$client"; do
    [ -x "$tool" ] || { echo "FAIL: no $tool" >&2; exit 1; }
done
xsession_start || { echo "FAIL: could not start the X session" >&2; exit 1; }

# Copies the text as the program does: prints nothing, sets program_window and program_time.
copy_as_program() { # text [clipboard_client own's options]
    local out=$xsession_dir/program-$RANDOM
    "$client" own "$@" >"$out" &
    started+=($!)
    program_pid=$!
    xsession_poll 20 test -s "$out" || fail "the stand-in program did not copy"
    read -r _ program_window program_time <"$out"
}

# Starts a keeper with the given text (printf's %s: the bytes as they are), taking over from the
# given window, and waits for its answer, which it leaves in `answer`.
start_keeper() { # text owner-window [display]
    printf '%s' "$1" >"$xsession_dir/kept"
    : >"$xsession_dir/answer"
    "$keeper" "${3:-$DISPLAY}" "$2" <"$xsession_dir/kept" >"$xsession_dir/answer" &
    keeper_pid=$!
    started+=("$keeper_pid")
    xsession_poll 20 test -s "$xsession_dir/answer" || fail "the keeper did not answer"
    answer=$(cat "$xsession_dir/answer")
}
keeper_ended() { ! kill -0 "$keeper_pid" 2>/dev/null; }
keeper_status() { wait "$keeper_pid"; }

# The clipboard in the given form, compared as bytes with what is expected.
expect_form() { # target expected
    if ! timeout 10 xclip -o -selection clipboard -t "$1" >"$xsession_dir/got" 2>/dev/null; then
        fail "the keeper does not offer $1"
        return
    fi
    printf '%s' "$2" >"$xsession_dir/expected"
    cmp -s "$xsession_dir/got" "$xsession_dir/expected" ||
        fail "$1 gives '$(cat -A "$xsession_dir/got")'," \
            "expected '$(cat -A "$xsession_dir/expected")'"
}
expect_not_offered() { # target
    ! timeout 10 xclip -o -selection clipboard -t "$1" >/dev/null 2>&1 ||
        fail "the keeper offers $1"
}
expect_targets() { # the offered forms, one a line, in order
    local got
    got=$(timeout 10 xclip -o -selection clipboard -t TARGETS)
    [ "$got" = "$1" ] ||
        fail "TARGETS lists $(tr '\n' ' ' <<<"$got"), expected $(tr '\n' ' ' <<<"$1")"
}
# A conversion by clipboard_client: its status and what it wrote. Status 4 means the answer
# carried bytes past its fields.
expect_conversion() { # expected-status expected-output client-arguments...
    local want_status=$1 want_output=$2 got status
    shift 2
    got=$(timeout 20 "$client" "$@")
    status=$?
    [ "$status" -eq "$want_status" ] && [ "$got" = "$want_output" ] ||
        fail "clipboard_client $* ended with status $status and '$got'," \
            "expected $want_status and '$want_output'"
}

echo "== a tag: taken over with the program's own time, said at once, every plain-text form"
copy_as_program "$tag"
start_keeper "$tag" "$program_window"
[ "$answer" = k ] || fail "the keeper answered '$answer', not k (kept)"
[ "$(readlink "/proc/$keeper_pid/fd/1")" = /dev/null ] ||
    fail "the keeper's output stays $(readlink "/proc/$keeper_pid/fd/1") after its answer"
[ "$("$selection_owner" CLIPBOARD)" != "$program_window" ] || fail "the program still owns it"
expect_targets $'TARGETS\nMULTIPLE\nTIMESTAMP\nSAVE_TARGETS\nUTF8_STRING\nTEXT\nSTRING'
for form in UTF8_STRING STRING TEXT; do expect_form "$form" "$tag"; done
for form in text/html image/png COMPOUND_TEXT; do expect_not_offered "$form"; done
kept_since=$(timeout 10 "$client" convert TIMESTAMP | od -An -tu4 | tr -d ' ')
[ "$kept_since" = "$program_time" ] ||
    fail "the keeper owns the clipboard since $kept_since, not since the program's $program_time"
info=$(xwininfo -name dapplex-keep-clipboard 2>&1)
grep -q 'Map State: IsUnMapped' <<<"$info" || fail "the keeper's window is shown: $info"
grep -q 'Class: InputOnly' <<<"$info" || fail "the keeper's window can be drawn in: $info"

echo "== as ICCCM asks: MULTIPLE, only the server's requests, times that wrap, 32-byte answers"
expect_conversion 0 "UTF8_STRING UTF8_STRING $tag"$'\n'"image/png refused"$'\n'"TEXT STRING $tag" \
    multiple UTF8_STRING image/png TEXT
expect_conversion 0 "" sent-request UTF8_STRING
expect_conversion 0 "$tag" convert UTF8_STRING owned+0
expect_conversion 3 "" convert UTF8_STRING owned-1
# Up to 2^31 ms after the time it took the clipboard at is later; a little more is before it.
expect_conversion 0 "$tag" convert UTF8_STRING owned+2147483647
expect_conversion 3 "" convert UTF8_STRING owned+2147483649
expect_conversion 0 "$tag" convert UTF8_STRING current

echo "== the program copies anew: the keeper ends; a new keeper takes over from it"
first=$keeper_pid
copy_as_program 'newer text'
keeper_pid=$first
xsession_poll "$give_way_seconds" keeper_ended || fail "the first keeper still runs"
keeper_status || fail "the first keeper ended with status $?"
start_keeper 'newer text' "$program_window"
[ "$answer" = k ] || fail "the second keeper answered '$answer', not k (kept)"
expect_form UTF8_STRING 'newer text'

echo "== another client copies: the keeper ends at once"
printf 'copied elsewhere' | timeout 10 xclip -i -selection clipboard || fail "xclip could not copy"
xsession_poll "$give_way_seconds" keeper_ended || fail "the keeper still runs after another copy"
keeper_status || fail "the keeper ended with status $?"

echo "== another client copied after the program: nothing is taken from it"
copy_as_program "$tag"
printf 'copied since' | timeout 10 xclip -i -selection clipboard || fail "xclip could not copy"
start_keeper "$tag" "$program_window"
[ "$answer" = c ] || fail "the keeper answered '$answer', not c (copied since)"
xsession_poll "$give_way_seconds" keeper_ended || fail "the keeper still runs, having taken nothing"
keeper_status || fail "the keeper that took nothing ended with status $?"
expect_form UTF8_STRING 'copied since'
# The same when the copy comes between the keeper's look and its take: the server refuses a
# take older than the last, so the program's time, older than the clipboard's, gets nothing.
copy_as_program "$tag" --tell-earlier 1000
start_keeper "$tag" "$program_window"
[ "$answer" = c ] || fail "the keeper answered '$answer' with a time older than the clipboard's"
[ "$("$selection_owner" CLIPBOARD)" = "$program_window" ] ||
    fail "the keeper replaced a copy newer than the time it was given"

echo "== text that is not ASCII: UTF-8 as it is, and not as STRING (Latin-1)"
text=$'h\xC3\xA9llo, \xE2\x82\xAC\n'
copy_as_program "$text"
start_keeper "$text" "$program_window"
expect_targets $'TARGETS\nMULTIPLE\nTIMESTAMP\nSAVE_TARGETS\nUTF8_STRING\nTEXT'
expect_form UTF8_STRING "$text"
expect_form TEXT "$text"
expect_not_offered STRING

echo "== the display named, whatever DISPLAY says"
copy_as_program "$tag"
DISPLAY=:9999 start_keeper "$tag" "$program_window" "$DISPLAY"
[ "$answer" = k ] || fail "the keeper answered '$answer' for the display it was named"
expect_form UTF8_STRING "$tag"

# A manager like xfsettingsd: asked to save, it takes the clipboard over and answers only after
# answer_ms; it drops what it saved if the keeper has gone by then. Leaves manager_pid.
start_manager() { # answer_ms
    manager_out=$xsession_dir/manager-$RANDOM
    "$client" manager "$1" >"$manager_out" &
    manager_pid=$!
    started+=("$manager_pid")
    xsession_poll 20 grep -qx manager "$manager_out" || fail "the stand-in manager did not start"
}
said() { grep -qx "$1" "$manager_out"; }
stop_manager() {
    kill "$manager_pid" 2>/dev/null
    wait "$manager_pid" 2>/dev/null
}

echo "== a manager takes the clipboard over before it answers: the keeper waits for the answer"
start_manager 800
copy_as_program "$tag"
start_keeper "$tag" "$program_window"
xsession_poll 20 said took || fail "the manager was not asked to save, or could not take over"
sleep 0.4
# Looked at in this order, a keeper gone before the answer is not one that went after it.
if keeper_ended && ! said answered; then
    fail "the keeper ended when the manager took the clipboard, before the manager answered"
fi
xsession_poll 20 said answered || fail "the manager did not answer"
xsession_poll "$give_way_seconds" keeper_ended || fail "the keeper still runs after the answer"
keeper_status || fail "the keeper ended with status $? after the manager's answer"
expect_form UTF8_STRING "$tag"
stop_manager

echo "== a manager takes the clipboard over and never answers: the keeper ends all the same"
start_manager 60000
copy_as_program "$tag"
start_keeper "$tag" "$program_window"
xsession_poll 20 said took || fail "the manager was not asked to save, or could not take over"
# The keeper waits two seconds for a manager's answer.
xsession_poll $((2 + give_way_seconds)) keeper_ended ||
    fail "the keeper still waits for a manager that never answers"
keeper_status || fail "the keeper ended with status $? waiting for the manager"
stop_manager

echo "== another client copies while the manager has yet to answer: the keeper ends at once"
start_manager 60000
copy_as_program "$tag"
start_keeper "$tag" "$program_window"
xsession_poll 20 said took || fail "the manager was not asked to save, or could not take over"
printf 'copied elsewhere' | timeout 10 xclip -i -selection clipboard || fail "xclip could not copy"
xsession_poll "$give_way_seconds" keeper_ended ||
    fail "the keeper still runs after another copy, waiting for the manager"
keeper_status || fail "the keeper ended with status $? after another copy"
stop_manager

echo "== the display closes: the keeper ends"
xsession_stop
xsession_poll "$give_way_seconds" keeper_ended ||
    fail "the keeper still runs after the display closed"
keeper_status || fail "the keeper ended with status $? when the display closed"

echo "== no text, or no owner named: nothing is taken"
xsession_start || { echo "FAIL: could not start the X session again" >&2; exit 1; }
copy_as_program "$tag"
expect_refusal() { # text keeper-arguments...
    local text=$1 answer
    shift
    answer=$(printf '%s' "$text" | "$keeper" "$@")
    [ $? -ne 0 ] && [ "$answer" = f ] ||
        fail "the keeper, given '$text' and '$*', answered '$answer' and did not fail"
}
expect_refusal '' "$DISPLAY" "$program_window"
expect_refusal "$tag" "$DISPLAY"
expect_refusal "$tag" "$DISPLAY" "$program_window" extra
expect_refusal "$tag" "$DISPLAY" not-a-window
expect_refusal "$tag" :9999 "$program_window"
[ "$("$selection_owner" CLIPBOARD)" = "$program_window" ] ||
    fail "the keeper took the clipboard with no text or no owner"

[ "$failures" -eq 0 ] && echo "PASS: the keeper takes over as it should, serves exactly its text and gives way"
[ "$failures" -eq 0 ]
