#!/usr/bin/env bash
# Makes a fresh 64-bit Wine prefix in the given folder (removed first if it exists), ready for
# the program and its tests: Wine's own fonts in C:\windows\Fonts, "Courier New" drawn in
# Liberation Mono, and nothing that reaches outside the prefix (no menu entries or file
# associations written into the home folder, no downloads of Mono or Gecko).
#
#   scripts/wine-prefix.sh DIR
#
# The environment the prefix is used with comes from scripts/wine-env.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 1 ] || {
    echo "usage: $0 DIR" >&2
    exit 2
}
prefix=$(realpath -m "$1")
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
# shellcheck source=wine-env.sh
. "$here/wine-env.sh" "$prefix"

# Wine's first start writes the prefix; a prefix that does not come up in two minutes will not.
# Now and then Wine itself fails at it; it is tried once more from scratch.
boot() {
    timeout 120 wineboot --init >"$prefix.log" 2>&1 && timeout 60 wineserver --wait
}
if ! boot; then
    echo "Wine could not set up a prefix in $prefix; trying once more" >&2
    timeout 30 wineserver -k 2>/dev/null
    rm -rf "$prefix"
    if ! boot; then
        echo "Wine could not set up a prefix in $prefix:" >&2
        tail -n 20 "$prefix.log" >&2
        exit 1
    fi
fi
rm -f "$prefix.log"

registry_set() { # key, value name, data
    timeout 60 wine reg add "$1" /v "$2" /d "$3" /f >/dev/null 2>&1 || {
        echo "Wine could not set $2 under $1 in $prefix" >&2
        exit 1
    }
}

# Debian's Wine does not put its fonts into a new prefix; without them Wine's dialogs and the
# default GUI face fall back to whatever fontconfig offers.
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp /usr/share/wine/fonts/*.ttf "$fonts/"
# Courier New is the face Windows programs ask for when they want a fixed pitch; without this
# Wine hands them a serif face.
registry_set 'HKCU\Software\Wine\Fonts\Replacements' 'Courier New' 'Liberation Mono'
# Windows draws a window's frame itself, from the window's style, so a program knows it before
# the window is shown. Wine would leave the frame to the X window manager, whose title bar and
# borders have other sizes; here Wine draws them as Windows does.
registry_set 'HKCU\Software\Wine\X11 Driver' Decorated N
timeout 60 wineserver --wait
