#!/usr/bin/env bash
# The X11 keeper on a private display: it offers exactly the text it read, in the plain-text
# forms (UTF8_STRING, STRING, TEXT) and no other; its window is never shown; it ends, with
# status 0, as soon as another client copies or the display closes; a second keeper takes over
# from the first; with no text it takes nothing.
#
# Usage: keepclipboard_test.sh PATH_TO_KEEPER PATH_TO_SELECTION_OWNER
set -uo pipefail

keeper=${1:?usage: keepclipboard_test.sh PATH_TO_KEEPER PATH_TO_SELECTION_OWNER}
selection_owner=${2:?usage: keepclipboard_test.sh PATH_TO_KEEPER PATH_TO_SELECTION_OWNER}
# shellcheck source=../../scripts/xsession.sh
source "$(dirname "$0")/../../scripts/xsession.sh"

keepers=()
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
clean_up() {
    local pid
    for pid in "${keepers[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    xsession_stop
}
trap clean_up EXIT
trap 'exit 130' INT TERM HUP

# The issue's own bound for giving way to another copy, and for ending with the session.
give_way_seconds=1

xsession_require xclip xwininfo timeout cmp || exit 1
[ -x "$keeper" ] || { echo "FAIL: no keeper at $keeper" >&2; exit 1; }
xsession_start || { echo "FAIL: could not start the X session" >&2; exit 1; }

# Starts a keeper with the given text (printf's %s: the bytes as they are), and waits until it
# owns the clipboard: until the clipboard has an owner other than before.
start_keeper() { # text
    local before
    before=$("$selection_owner" CLIPBOARD)
    printf '%s' "$1" >"$xsession_dir/kept"
    "$keeper" <"$xsession_dir/kept" &
    keeper_pid=$!
    keepers+=("$keeper_pid")
    owned_anew() {
        local now
        now=$("$selection_owner" CLIPBOARD)
        [ "$now" != none ] && [ "$now" != "$before" ]
    }
    xsession_poll 20 owned_anew || fail "the keeper did not take the clipboard"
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

echo "== a tag: every plain-text form, byte for byte"
tag='<BODY BGCOLOR=#FFFFFF TEXT=#000000 VLink=#FF0000 Link=#0000FF>'
start_keeper "$tag"
expect_targets $'TARGETS\nTIMESTAMP\nUTF8_STRING\nTEXT\nSTRING'
for form in UTF8_STRING STRING TEXT; do expect_form "$form" "$tag"; done
for form in text/html image/png COMPOUND_TEXT; do expect_not_offered "$form"; done
info=$(xwininfo -name dapplex-keep-clipboard 2>&1)
grep -q 'Map State: IsUnMapped' <<<"$info" || fail "the keeper's window is shown: $info"
grep -q 'Class: InputOnly' <<<"$info" || fail "the keeper's window can be drawn in: $info"

echo "== a second keeper takes over from the first, which ends"
first=$keeper_pid
start_keeper 'newer text'
keeper_pid=$first
xsession_poll "$give_way_seconds" keeper_ended || fail "the first keeper still runs"
keeper_status || fail "the first keeper ended with status $?"

echo "== another client copies: the keeper ends at once"
keeper_pid=${keepers[-1]}
printf 'copied elsewhere' | timeout 10 xclip -i -selection clipboard || fail "xclip could not copy"
xsession_poll "$give_way_seconds" keeper_ended || fail "the keeper still runs after another copy"
keeper_status || fail "the keeper ended with status $?"

echo "== text that is not ASCII: UTF-8 as it is, and not as STRING (Latin-1)"
text=$'h\xC3\xA9llo, \xE2\x82\xAC\n'
start_keeper "$text"
expect_targets $'TARGETS\nTIMESTAMP\nUTF8_STRING\nTEXT'
expect_form UTF8_STRING "$text"
expect_form TEXT "$text"
expect_not_offered STRING

echo "== the display closes: the keeper ends"
xsession_stop
xsession_poll "$give_way_seconds" keeper_ended ||
    fail "the keeper still runs after the display closed"
keeper_status || fail "the keeper ended with status $? when the display closed"

echo "== no text: nothing is taken"
xsession_start || { echo "FAIL: could not start the X session again" >&2; exit 1; }
"$keeper" </dev/null
status=$?
[ "$status" -ne 0 ] || fail "the keeper accepted no text"
[ "$("$selection_owner" CLIPBOARD)" = none ] || fail "the keeper took the clipboard with no text"

[ "$failures" -eq 0 ] && echo "PASS: the keeper serves exactly its text and gives way"
[ "$failures" -eq 0 ]
