#!/usr/bin/env bash
# Builds the Debian package dapplex_<version>_<arch>.deb in the current folder (or the one
# given), from a release build installed under /usr and compiled with Debian's hardening flags.
# The build is reproducible: the same commit gives the same bytes in any folder, at any time
# (scripts/check-deb-reproducible.sh checks that).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd -P)
out=$(realpath "${1:-.}")
build="$repo/build-deb"

# One time for every stamp that ends up in the package: rcc records it for each embedded file,
# CPack for each archive member. A SOURCE_DATE_EPOCH already set, as a Debian build sets it,
# wins.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$("$repo/scripts/source-date-epoch.sh" "$repo")
fi
export SOURCE_DATE_EPOCH
echo "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T UTC'))"
# The folders that the install creates take their mode from the umask.
umask 022

# The flags Debian's own packages are built with: fortify, stack protector, relro, bindnow, and
# -ffile-prefix-map=<folder>=., which keeps the checkout's path out of the program. dpkg-buildflags
# takes that folder from where it runs, hence the cd.
cd "$repo"
export DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=+all"
CXXFLAGS=$(dpkg-buildflags --get CXXFLAGS)
CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS="$CPPFLAGS $CXXFLAGS" LDFLAGS

rm -rf "$build"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DDAPPLEX_TESTS=OFF -DDAPPLEX_WERROR=ON
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB)
cp "$build"/dapplex_*.deb "$out"/
ls -l "$out"/dapplex_*.deb
