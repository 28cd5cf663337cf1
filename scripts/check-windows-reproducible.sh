#!/usr/bin/env bash
# Checks that the Windows release is reproducible: clones the last commit into two folders with
# different names, builds the zip and the setup program in each (scripts/build-windows.sh), one
# after the other, the second with another umask, time zone and locale, against the same Qt
# for Windows, and compares the two of each byte for byte. When the zips differ it names the
# files inside that differ.
#   check-windows-reproducible.sh [OUT]    copies both files to OUT when both builds agree
# Uncommitted changes are not part of the check.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd -P)
out=${1:+$(realpath "$1")}
# shellcheck source=build-commit-twice.sh
source "$repo/scripts/build-commit-twice.sh"
build_commit_twice "$repo" scripts/build-windows.sh

same=true
for kind in .zip -setup.exe; do
    a=$(echo "$first"/out/dapplex-*-win64"$kind")
    b=$(echo "$second"/out/dapplex-*-win64"$kind")
    sha256sum "$a" "$b" | sed "s|$work/||"
    cmp -s "$a" "$b" || same=false
done
if $same; then
    echo "reproducible: both builds gave the same bytes"
    [ -z "$out" ] || cp "$first"/out/dapplex-*-win64* "$out"/
    exit 0
fi

echo "NOT reproducible: the two builds differ" >&2
mkdir "$work/unpacked-first" "$work/unpacked-second"
unzip -q "$first"/out/dapplex-*-win64.zip -d "$work/unpacked-first"
unzip -q "$second"/out/dapplex-*-win64.zip -d "$work/unpacked-second"
diff <(cd "$first/out" && unzip -Z -l dapplex-*-win64.zip) \
    <(cd "$second/out" && unzip -Z -l dapplex-*-win64.zip) >&2 || true
diff -r "$work/unpacked-first" "$work/unpacked-second" >&2 || true
exit 1
