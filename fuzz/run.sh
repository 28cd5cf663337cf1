#!/usr/bin/env bash
# Builds the RTF fuzz targets with clang, libFuzzer, AddressSanitizer and UBSan in a build
# folder of their own and runs each for a bounded time. Any crash, leak, hang or sanitizer
# report fails the run; the input that caused it is left in fuzz/corpus-work/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-30}
build=build-fuzz
CXX=clang++ CC=clang cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDAPPLEX_FUZZ=ON -DDAPPLEX_TESTS=OFF -DDAPPLEX_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_rtf_parser fuzz_rtf_document

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0

for target in fuzz_rtf_parser fuzz_rtf_document; do
    work=fuzz/corpus-work/$target
    mkdir -p "$work"
    echo "== fuzz $target for ${seconds}s"
    log=$work/last-run.log
    # New inputs go to the work folder; the committed seeds are only read.
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -dict=fuzz/rtf.dict -artifact_prefix="$work/" -print_final_stats=1 "$work" fuzz/seeds \
        >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzzing $target found a problem; the input is in $work/" >&2
        exit 1
    fi
    tail -n 12 "$log"
done
