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
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

commit=$(git -C "$repo" rev-parse HEAD)
[ -z "$(git -C "$repo" status --porcelain --untracked-files=no)" ] ||
    echo "note: uncommitted changes are left out, this checks commit $commit" >&2

build() { # FOLDER: clones the commit into FOLDER and builds the release in FOLDER/out
    local folder=$1
    git clone --quiet --no-checkout "$repo" "$folder"
    git -C "$folder" checkout --quiet --detach "$commit"
    mkdir "$folder/out"
    local start=$SECONDS
    if ! "$folder/scripts/build-windows.sh" "$folder/out" >"$folder.log" 2>&1; then
        echo "the build in $folder failed:" >&2
        tail -n 30 "$folder.log" >&2
        return 1
    fi
    echo "built in $folder ($((SECONDS - start)) s)"
}

first=$work/first
second=$work/second-build-in-a-longer-folder-name
build "$first"
(
    umask 0002
    export TZ=Asia/Kathmandu LC_ALL=C.UTF-8
    build "$second"
)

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
