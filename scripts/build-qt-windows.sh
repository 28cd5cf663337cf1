#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qt6-base source with Debian's MinGW-w64 cross
# compiler, once, into a cache folder outside the checkout, and prints that Qt's prefix as the
# last line of its output. The folder is named by the qt6-base and MinGW package versions; Qt is
# built again only when one of them, or the settings below, change. Several runs at once wait
# for each other instead of building twice.
#
#   DAPPLEX_CACHE_DIR   where the build is kept (default ${XDG_CACHE_HOME:-~/.cache}/dapplex)
#   DAPPLEX_QT_JOBS     parallel compile jobs (default: every processor)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

"$here/install-deps.sh" windows >&2

version_of() { dpkg-query -W -f='${Version}' "$1"; }
# Debian's host tools (moc, rcc, uic) generate code for the Windows Qt, so both are one version.
qt_version=$(version_of qt6-base-dev-tools)
mingw_version=$(version_of g++-mingw-w64-x86-64-posix)
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake

cache=${DAPPLEX_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/dapplex}
name="qt-windows-${qt_version}-mingw-${mingw_version}"
prefix="$cache/${name//[:~]/_}"
jobs=${DAPPLEX_QT_JOBS:-$(nproc)}
# One build at a time, always in the same folder, so that the paths it compiles in are the same.
work="$cache/qt-windows-work"

# Only Core, Gui, Widgets and Test, with the Windows, offscreen and image-format plugins.
settings=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_TOOLCHAIN_FILE="$work/windows-toolchain.cmake"
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir"
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    # FEATURE_opengl=OFF would still leave dynamic OpenGL on; this turns all of it off.
    -DINPUT_opengl=no
    # Debian's cleaned source drops the Wintab headers that tablet events need.
    -DFEATURE_tabletevent=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_printsupport=OFF
    # The program looks up no MIME types, and Qt would pack the database with a time stamp.
    -DFEATURE_mimetype_database=OFF
    -DFEATURE_testlib=ON
    # Qt's own copies, so that no further DLL has to ship beside the program.
    -DINPUT_freetype=qt
    -DINPUT_harfbuzz=qt
    -DINPUT_libpng=qt
    -DINPUT_libjpeg=qt
    -DINPUT_pcre=qt
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_doubleconversion=OFF
)
# direct2d stays at its default: turning it off breaks linking qwindows.dll in Qt 6.4.

# The same versions give the same DLLs on any machine: no link time stamps, the build folders
# mapped to fixed names, and a fixed prefix compiled in (the CMake packages find their files
# relative to themselves, so Qt is installed under the cache all the same).
no_stamp=-Wl,--no-insert-timestamp
maps="-ffile-prefix-map=$work/source/qt6-base=/qt6-base -ffile-prefix-map=$work/build=/build"
settings+=(
    -DCMAKE_INSTALL_PREFIX=/opt/qt6-windows
    -DCMAKE_C_FLAGS="$maps"
    -DCMAKE_CXX_FLAGS="$maps"
    -DCMAKE_SHARED_LINKER_FLAGS="$no_stamp"
    -DCMAKE_MODULE_LINKER_FLAGS="$no_stamp"
    -DCMAKE_EXE_LINKER_FLAGS="$no_stamp"
)
fingerprint=$( (printf '%s\n' "${settings[@]}"; cat "$here/windows-toolchain.cmake") \
    | sha256sum | cut -c1-16)

built() { [ -f "$prefix/.dapplex-settings" ] && [ "$(cat "$prefix/.dapplex-settings")" = "$fingerprint" ]; }

mkdir -p "$cache"
exec 9>"$cache/qt-windows.lock"
if ! flock -n 9; then
    echo "Waiting for another build of Qt for Windows to finish..." >&2
    flock 9
fi

if built; then
    echo "$prefix"
    exit 0
fi

echo "Building Qt $qt_version for Windows with MinGW-w64 $mingw_version into $prefix" >&2
rm -rf "$work"
mkdir "$work"
# The logs of a failed build are kept beside the cache for a look.
trap 'status=$?; [ $status -eq 0 ] || cp "$work"/*.log "$cache/" 2>/dev/null; rm -rf "$work"' EXIT
cp "$here/windows-toolchain.cmake" "$work/"

# apt-get source needs deb-src entries. They are the machine's own Debian entries with the
# type changed, written into a private apt configuration, so nothing of the system changes.
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
: >"$work/apt/sources.list"
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
"$here/debian-source-entries.py" "$codename" >"$work/apt/sources.list.d/debian-src.sources"
if [ ! -s "$work/apt/sources.list.d/debian-src.sources" ]; then
    echo "No Debian $codename entry found in /etc/apt/sources.list{,.d}" >&2
    exit 1
fi
apt_private=(
    -o Dir::Etc::SourceList="$work/apt/sources.list"
    -o Dir::Etc::SourceParts="$work/apt/sources.list.d"
    -o Dir::State::Lists="$work/apt/lists"
    -o Dir::Cache="$work/apt/cache"
    -o APT::Sandbox::User="$(id -un)"
)
apt-get "${apt_private[@]}" -qq update >&2
mkdir "$work/source"
(cd "$work/source" && apt-get "${apt_private[@]}" -qq source --download-only \
    "qt6-base=$qt_version") >&2
(cd "$work/source" && dpkg-source -x ./qt6-base_*.dsc qt6-base) >&2

started=$SECONDS
cmake -S "$work/source/qt6-base" -B "$work/build" "${settings[@]}" >"$work/configure.log" 2>&1 || {
    grep -B3 -A10 -m3 'CMake Error' "$work/configure.log" >&2 || tail -n 60 "$work/configure.log" >&2
    echo "The whole log: $cache/configure.log" >&2
    exit 1
}
echo "Configured in $((SECONDS - started)) s; compiling with $jobs jobs" >&2
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 || {
    grep -B2 -A12 -m5 -E 'error|FAILED' "$work/build.log" >&2 || tail -n 60 "$work/build.log" >&2
    echo "The whole log: $cache/build.log" >&2
    exit 1
}
rm -rf "$prefix"
cmake --install "$work/build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
    tail -n 30 "$work/install.log" >&2
    exit 1
}
echo "Built in $((SECONDS - started)) s" >&2

# The settings are written last, so an interrupted build counts as none. Builds for other
# package versions are of no more use.
echo "$fingerprint" >"$prefix/.dapplex-settings"
find "$cache" -mindepth 1 -maxdepth 1 -name 'qt-windows-*' ! -name "$(basename "$prefix")" \
    ! -name "$(basename "$work")" ! -name qt-windows.lock -exec rm -rf {} +
echo "$prefix"
