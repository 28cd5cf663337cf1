#!/usr/bin/env bash
# Checks that the Debian package is reproducible: clones the last commit into two folders with
# different names, builds the package in each, one after the other, the second with another
# umask, time zone and locale, and compares the two packages byte for byte. When they differ it
# names the files inside that differ (and shows diffoscope's report, if that is installed).
#   check-deb-reproducible.sh [OUT]    copies the package to OUT when both builds agree
# Uncommitted changes are not part of the check.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd -P)
out=${1:+$(realpath "$1")}
# shellcheck source=build-commit-twice.sh
source "$repo/scripts/build-commit-twice.sh"
build_commit_twice "$repo" scripts/build-deb.sh

a=$(echo "$first"/out/dapplex_*.deb)
b=$(echo "$second"/out/dapplex_*.deb)
sha256sum "$a" "$b" | sed "s|$work/||"
if cmp -s "$a" "$b"; then
    echo "reproducible: both builds gave the same bytes"
    [ -z "$out" ] || cp "$a" "$out"/
    exit 0
fi

echo "NOT reproducible: the two packages differ" >&2
# The archive's members and the control and data archives' entries, with modes, owners and
# times; then the unpacked files themselves.
listing() {
    ar tv "$1"
    dpkg-deb --ctrl-tarfile "$1" | tar -tv --full-time
    dpkg-deb --fsys-tarfile "$1" | tar -tv --full-time
}
diff <(listing "$a") <(listing "$b") >&2 || true
dpkg-deb -R "$a" "$work/unpacked-first"
dpkg-deb -R "$b" "$work/unpacked-second"
(cd "$work" && diff -r -q --no-dereference unpacked-first unpacked-second >&2) || true
if command -v diffoscope >/dev/null; then
    diffoscope "$a" "$b" >&2 || true
else
    echo "(diffoscope, if installed, would show how they differ)" >&2
fi
exit 1
