#!/usr/bin/env bash
# Configures a Windows build of the program in BUILD_DIR, cross-compiled on Debian with MinGW-w64
# against the Qt for Windows that scripts/build-qt-windows.sh keeps (built first if need be).
# Further arguments go to CMake.
#   configure-windows.sh BUILD_DIR [-DNAME=VALUE...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || {
    echo "usage: $0 BUILD_DIR [CMAKE_ARGS...]" >&2
    exit 2
}
build=$1
shift

qt=$("$here/build-qt-windows.sh" | tail -n 1)
# Qt's host tools (moc, rcc, uic) are Debian's own.
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake
cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$here/windows-toolchain.cmake" -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" "$@"
