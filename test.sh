#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first a plain build, then a short
# fuzzing run of the RTF reader, then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the Windows build with its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1

echo "== format"
# Every tracked C++ file is as the repository's .clang-format lays it out.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAPPLEX_WERROR=ON -DDAPPLEX_BENCH=ON
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs"

echo "== the color rules build without Qt"
cmake -S . -B build-core -G Ninja -DDAPPLEX_GUI=OFF -DDAPPLEX_WERROR=ON >/dev/null
cmake --build build-core -j "$jobs" --target core_tests

if [ -x fuzz/run.sh ]; then
    echo "== fuzz"
    fuzz/run.sh
fi

echo "== build and test with sanitizers"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDAPPLEX_WERROR=ON \
    -DDAPPLEX_SANITIZE=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
    ctest --test-dir build-sanitize -j "$jobs"

echo "== Windows: cross-built with MinGW-w64, tested under Wine"
# The first run builds Qt for Windows (scripts/build-qt-windows.sh), later ones find it kept.
scripts/configure-windows.sh build-windows -DDAPPLEX_WERROR=ON >/dev/null
cmake --build build-windows -j "$jobs"
ctest --test-dir build-windows -j "$jobs"
