#!/usr/bin/env bash
# Runs list_keys_announced.py, which listens on the accessibility bus as a screen reader would,
# on a private X display with openbox and a private session bus.
#
# Usage: list_keys_announced.sh PATH_TO_DAPPLEX
set -uo pipefail

program=${1:?usage: list_keys_announced.sh PATH_TO_DAPPLEX}
here=$(cd "$(dirname "$0")" && pwd)
e2e_name=list_keys_announced
# shellcheck source=session.sh
source "$here/session.sh"

trap stop_program_and_session EXIT
trap 'exit 130' INT TERM HUP

# Debian's own Python, which the AT-SPI bindings are installed for.
python=/usr/bin/python3
xsession_require xdotool dbus-run-session "$python" || exit 1
"$python" -c 'import pyatspi' 2>/dev/null ||
    fail "the AT-SPI bindings are missing (scripts/install-deps.sh installs python3-pyatspi)"
[ -x "$program" ] || fail "no program at $program"
xsession_start || fail "could not start the X session"

dbus-run-session -- "$python" "$here/list_keys_announced.py" "$program" ||
    fail "the keys were not announced as expected"
