#!/usr/bin/env bash
# Builds the Debian package dapplex_<version>_<arch>.deb in the current folder (or the one
# given), from a release build installed under /usr and compiled with Debian's hardening flags.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath "${1:-.}")
build="$repo/build-deb"

# The flags Debian's own packages are built with (fortify, stack protector, relro, bindnow).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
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
