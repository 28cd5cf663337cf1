#!/usr/bin/env bash
# Builds the Debian package of the last commit twice and checks that both builds give the same
# bytes (check-deb-reproducible.sh), runs lintian on it, checks its recommendations, its desktop
# entry and the program's hardening, installs it with apt-get, starts the installed program
# from another folder, then purges the package and checks that none of its files are left. It
# installs into this very system: run it as root on a machine you can spare.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== build twice and compare"
"$repo/scripts/check-deb-reproducible.sh" "$work"
deb=$(ls "$work"/dapplex_*.deb)
echo "== lintian $(basename "$deb")"
lintian --display-info --fail-on error,warning "$deb" ||
    { echo "lintian reports errors or warnings" >&2; exit 1; }

dpkg-deb -x "$deb" "$work/unpacked"
echo "== recommends qt6-wayland and wl-clipboard, desktop entry"
# Without Qt's Wayland plugin the window would open through XWayland; without wl-copy the tag
# would not outlive the program on a wlroots compositor.
for recommended in qt6-wayland wl-clipboard; do
    dpkg-deb -f "$deb" Recommends | grep -qw "$recommended" ||
        { echo "the package does not recommend $recommended" >&2; exit 1; }
done
desktop-file-validate "$work/unpacked/usr/share/applications/io.github.dapplex.Dapplex.desktop"

echo "== hardening"
hardening=0
harden() { # WHAT PATTERN OUTPUT: PATTERN must occur in OUTPUT (of readelf)
    grep -qE "$2" <<<"$3" || { echo "not hardened: ${program##*/} has no $1" >&2; hardening=1; }
}
for program in "$work"/unpacked/usr/lib/dapplex/dapplex{,-keep-clipboard}; do
    harden PIE 'Type: +DYN' "$(readelf -h "$program")"
    harden relro GNU_RELRO "$(readelf -lW "$program")"
    harden bindnow 'FLAGS.*\bNOW\b' "$(readelf -d "$program")"
    harden "stack protector" '__stack_chk_fail' "$(readelf --dyn-syms -W "$program")"
done
# The helper makes no libc call whose bounds the compiler cannot prove, so it has no fortified
# call to show (lintian says so as information).
program=$work/unpacked/usr/lib/dapplex/dapplex
harden "fortified libc calls (-D_FORTIFY_SOURCE)" '__[a-z_]+_chk\b' \
    "$(readelf --dyn-syms -W "$program" | grep -v __stack_chk_fail)"
[ "$hardening" -eq 0 ] && echo "PIE, relro, bindnow, stack protector; fortify in the program"
[ "$hardening" -eq 0 ]

echo "== install"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$deb" >/dev/null
dpkg -L dapplex >"$work/files"
[ "$(readlink -f /usr/bin/dapplex)" = /usr/lib/dapplex/dapplex ] ||
    { echo "/usr/bin/dapplex does not lead to /usr/lib/dapplex/dapplex" >&2; exit 1; }

echo "== start from another folder"
# The program has no command line and keeps running, so still running after a few seconds,
# rather than failing to start, is the pass.
status=0
(cd "$work" && QT_QPA_PLATFORM=offscreen timeout 3 dapplex >/dev/null 2>&1) || status=$?
[ "$status" -eq 124 ] || { echo "the installed program ended with status $status" >&2; exit 1; }

echo "== purge"
apt-get remove -y -qq --purge dapplex >/dev/null
left=0
while read -r path; do
    # Folders that other packages share stay, of course.
    case $path in */dapplex* | *io.github.dapplex*) ;; *) continue ;; esac
    if [ -e "$path" ] || [ -L "$path" ]; then
        echo "left behind: $path" >&2
        left=1
    fi
done <"$work/files"
[ "$left" -eq 0 ] && echo "removed cleanly"
[ "$left" -eq 0 ]
