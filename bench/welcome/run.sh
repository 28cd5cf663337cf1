#!/usr/bin/env bash
# Starts the program with each large or hostile welcome document (make_documents.py writes
# them) and with the shipped one, on a private X display with a window manager, and reports
# for each, as ratios to the shipped document measured in the same run:
#   mapped    launch to window mapped (launch_to_map, from outside the program)
#   complete  launch to the document complete, and the longest the window's thread went
#             without answering while it loaded (welcome_load, from inside)
#   with AT   launch to window mapped and the slowest of six Ctrl+Tab presses during the load,
#             with assistive technology on (an AT-SPI bus, Qt's bridge forced on; answers.py)
#
# Usage: bench/welcome/run.sh [BUILD_DIR] [RUNS]
#   BUILD_DIR  the build to use, configured (release) and built here (default: build-bench);
#              point it at a sanitizer build to see the same documents under ASan and UBSan
#   RUNS       launches of each kind for the medians (default: 3)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
runs=${2:-3}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDAPPLEX_BENCH=ON \
        -DDAPPLEX_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target dapplex welcome_load launch_to_map >/dev/null
documents=$build/bench/welcome/documents
python3 "$root/bench/welcome/make_documents.py" "$documents"

# shellcheck source=../../scripts/xsession.sh
source "$root/scripts/xsession.sh"
trap xsession_stop EXIT
trap 'exit 130' INT TERM HUP
xsession_start

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
field() { sed -n "s/.*$1=\\([0-9-]*\\).*/\\1/p"; } # name, from a line of figures

# Runs one kind RUNS times and prints its medians: mapped complete stall at_mapped at_tab (ms).
measure() { # document
    local stage line mapped=() complete=() stall=() at_mapped=() at_tab=()
    stage=$(mktemp -d "$xsession_dir/stage.XXXXXX")
    cp "$build/dapplex" "$build/bench/welcome/welcome_load" "$stage/"
    [ -e "$1" ] && cp -r "$1" "$stage/Welcome to the Dapplex!.rtf"
    for ((run = 0; run < runs; run++)); do
        line=$("$build/bench/startup/launch_to_map" "Dapplex 1.0" 300 "$stage/dapplex" 2>/dev/null) ||
            line="map_us=-1"
        mapped+=("$(($(field map_us <<<"$line") / 1000))")
        line=$("$stage/welcome_load" 2>/dev/null) || true
        complete+=("$(field complete_ms <<<"$line")")
        stall+=("$(field longest_stall_ms <<<"$line")")
        line=$(dbus-run-session -- /usr/bin/python3 "$root/bench/welcome/answers.py" \
            "$stage/dapplex" 6 2>/dev/null) || true
        at_mapped+=("$(field mapped_ms <<<"$line")")
        at_tab+=("$(field slowest_tab_ms <<<"$line")")
    done
    rm -rf "$stage"
    for figures in mapped complete stall at_mapped at_tab; do
        local -n values=$figures
        printf '%s ' "$(printf '%s\n' "${values[@]}" | median)"
    done
    echo
}

baseline=$(measure "$root/assets/Welcome to the Dapplex!.rtf")
read -r base_mapped base_complete base_stall base_at_mapped base_at_tab <<<"$baseline"
printf '%-22s %9s %9s %9s %9s %9s   (ms, medians of %d)\n' document mapped complete stall \
    "AT mapped" "AT tab" "$runs"
printf '%-22s %9s %9s %9s %9s %9s\n' "shipped document" $baseline
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
for document in "$documents"/*.rtf missing; do
    name=$(basename "$document" .rtf)
    [ "$document" = missing ] && document=$documents/none-such.rtf
    read -r mapped complete stall at_mapped at_tab <<<"$(measure "$document")"
    printf '%-22s %9s %9s %9s %9s %9s   ratios: mapped %s, complete %s, AT mapped %s\n' \
        "$name" "$mapped" "$complete" "$stall" "$at_mapped" "$at_tab" \
        "$(ratio "$mapped" "$base_mapped")" "$(ratio "$complete" "$base_complete")" \
        "$(ratio "$at_mapped" "$base_at_mapped")"
done
