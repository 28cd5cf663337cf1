#!/usr/bin/env bash
# Compares the main window's start-up with a bare Qt window of the same size and widgets:
# launch to window mapped (with the welcome document loaded) and resident memory just after.
# Both run in turn on one private X display with a window manager, so machine drift hits both.
#
# Usage: bench/startup/measure.sh [BUILD_DIR] [RUNS]
#   BUILD_DIR  the release build to use, configured and built here (default: build-bench)
#   RUNS       counted launches of each program (default: 15), after two warm-up launches
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
runs=${2:-15}
# Time for the program to finish what it does right after showing its window.
settle_ms=500

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDAPPLEX_BENCH=ON \
    -DDAPPLEX_TESTS=OFF >/dev/null
cmake --build "$build" --target dapplex bare_window launch_to_map >/dev/null

dapplex=$build/dapplex
bare=$build/bench/startup/bare_window
timer=$build/bench/startup/launch_to_map
for file in "$dapplex" "$bare" "$timer"; do
    if [ ! -x "$file" ]; then
        echo "missing $file: configure $build with -DDAPPLEX_BENCH=ON and build it" >&2
        exit 1
    fi
done

# shellcheck source=../../scripts/xsession.sh
source "$root/scripts/xsession.sh"
trap xsession_stop EXIT
trap 'exit 130' INT TERM HUP
xsession_start
results=$xsession_dir/results

launch() { # name title program
    local line
    line=$("$timer" "$2" "$settle_ms" "$3" 2>/dev/null) || {
        echo "launch of $1 failed" >&2
        exit 1
    }
    [ -z "${4:-}" ] && echo "$1 $line" >>"$results"
    return 0
}

for _ in 1 2; do
    launch dapplex "Dapplex 1.0" "$dapplex" warm-up
    launch bare "Bare 1.0" "$bare" warm-up
done
for ((run = 0; run < runs; run++)); do
    # Alternate which goes first, so neither always follows the other's exit.
    if ((run % 2 == 0)); then
        launch dapplex "Dapplex 1.0" "$dapplex"
        launch bare "Bare 1.0" "$bare"
    else
        launch bare "Bare 1.0" "$bare"
        launch dapplex "Dapplex 1.0" "$dapplex"
    fi
done

figures() { # name field -> sorted values
    awk -v name="$1" -v field="$2" '$1 == name {
        for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == field) print kv[2] } }' \
        "$results" | sort -n
}
median() { awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
minimum() { head -n1; }
maximum() { tail -n1; }

report() { # name
    local times memory
    times=$(figures "$1" map_us)
    memory=$(figures "$1" rss_kib)
    printf '%-8s launch to mapped: median %6.1f ms (min %6.1f, max %6.1f)   RSS: median %6.1f MiB\n' \
        "$1" "$(median <<<"$times" | awk '{ print $1 / 1000 }')" \
        "$(minimum <<<"$times" | awk '{ print $1 / 1000 }')" \
        "$(maximum <<<"$times" | awk '{ print $1 / 1000 }')" \
        "$(median <<<"$memory" | awk '{ print $1 / 1024 }')"
}

echo "$runs launches of each after warm-up, settle ${settle_ms} ms, display $DISPLAY"
report dapplex
report bare

dapplex_time=$(figures dapplex map_us | median)
bare_time=$(figures bare map_us | median)
dapplex_rss=$(figures dapplex rss_kib | median)
bare_rss=$(figures bare rss_kib | median)
# The k-th launch of each is one pair; the median of the pairs' ratios shrugs off drift.
pair_ratio=$(paste <(awk '$1 == "dapplex" { sub("map_us=", "", $2); print $2 }' "$results") \
    <(awk '$1 == "bare" { sub("map_us=", "", $2); print $2 }' "$results") |
    awk '{ print $1 / $2 }' | sort -g | median)
awk -v dt="$dapplex_time" -v bt="$bare_time" -v dr="$dapplex_rss" -v br="$bare_rss" -v pair="$pair_ratio" 'BEGIN {
    ratio = dt / bt; extra = (dr - br) / 1024
    printf "time ratio dapplex/bare: %.2f of the medians, %.2f median of pairs (goal <= 1.30: %s)\n",
        ratio, pair, ratio <= 1.3 ? "met" : "NOT met"
    printf "RSS difference dapplex-bare: %+.1f MiB (goal <= 8 MiB: %s)\n", extra, extra <= 8 ? "met" : "NOT met"
}'
