#!/usr/bin/env bash
# Starts the program with each large, hostile or oddly shaped welcome document (make_documents.py
# writes them) and with the shipped one, on a private X display with a window manager, and
# reports for each, beside the shipped document's figures from the same run:
#   mapped    launch to window mapped, with assistive technology on (wm_probe)
#   complete  launch to the document complete, and the longest the window's thread went without
#             a tick of a 1 ms timer while it loaded (welcome_load, from inside)
#   ping      the longest the window took to answer the window manager's ping (_NET_WM_PING,
#             sent again as soon as each is answered, for the first 10 s after the map), with
#             assistive technology on (wm_probe pings)
#   gone, ended  from a window manager's close 150 ms after the map to the window gone and to
#             the process ended (wm_probe close), with assistive technology on
#   peak      the peak resident memory over those 10 s (VmHWM, the figure GNU time's %M gives)
#   AT tab    the slowest of six Ctrl+Tab presses during the load, as AT-SPI reports the focus
#             (answers.py)
# Assistive technology on means an AT-SPI bus in a session bus of its own, and Qt's bridge
# forced on. Stall, ping, gone and ended are the worst of the runs, the others their medians.
#
# Usage: bench/welcome/run.sh [BUILD_DIR] [RUNS] [NAME_PATTERN]
#   BUILD_DIR     the build to use, configured (release) and built here (default: build-bench);
#                 point it at a sanitizer build to see the same documents under ASan and UBSan
#   RUNS          launches of each kind (default: 3)
#   NAME_PATTERN  only the documents whose names match this extended regular expression
# Run it pinned to two cores as well: taskset -c 0,1 bench/welcome/run.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
runs=${2:-3}
pattern=${3:-}
title="Dapplex 1.0"

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDAPPLEX_BENCH=ON \
        -DDAPPLEX_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target dapplex welcome_load wm_probe >/dev/null
documents=$build/bench/welcome/documents
python3 "$root/bench/welcome/make_documents.py" "$documents" "$pattern"
probe=$build/bench/welcome/wm_probe

# shellcheck source=../../scripts/xsession.sh
source "$root/scripts/xsession.sh"
trap xsession_stop EXIT
trap 'exit 130' INT TERM HUP
xsession_start

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
largest() { sort -n | tail -n1; }
# A figure by its name from a line of figures, or -1 when the line has none (a run that failed).
field() {
    local value
    value=$(sed -n "s/.*$1=\\([0-9.-]*\\).*/\\1/p")
    echo "${value:--1}"
}
# With assistive technology on: a session bus of its own, on which the AT-SPI bus starts.
with_at() { QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 dbus-run-session -- "$@"; }

# Runs one kind RUNS times and prints: mapped complete stall ping gone ended peak_mib at_tab.
measure() { # document
    local stage line mapped=() complete=() stall=() ping=() gone=() ended=() peak=() tab=()
    stage=$(mktemp -d "$xsession_dir/stage.XXXXXX")
    cp "$build/dapplex" "$build/bench/welcome/welcome_load" "$stage/"
    [ -e "$1" ] || [ -L "$1" ] && cp -a "$1" "$stage/Welcome to the Dapplex!.rtf"
    for ((run = 0; run < runs; run++)); do
        line=$("$stage/welcome_load" 2>/dev/null) || true
        complete+=("$(field complete_ms <<<"$line")")
        stall+=("$(field longest_stall_ms <<<"$line")")
        line=$(with_at "$probe" pings "$title" "$stage/dapplex" 2>/dev/null) || line="map_ms=-1"
        mapped+=("$(field map_ms <<<"$line")")
        ping+=("$(field longest_ping_ms <<<"$line")")
        peak+=("$(field peak_rss_kib <<<"$line" | awk '{ printf "%d", $1 < 0 ? -1 : $1 / 1024 }')")
        line=$(with_at "$probe" close "$title" 150 "$stage/dapplex" 2>/dev/null) || line="gone_ms=-1"
        gone+=("$(field gone_ms <<<"$line")")
        ended+=("$(field ended_ms <<<"$line")")
        line=$(with_at /usr/bin/python3 "$root/bench/welcome/answers.py" "$stage/dapplex" 6 \
            2>/dev/null) || true
        tab+=("$(field slowest_tab_ms <<<"$line")")
    done
    rm -rf "$stage"
    printf '%s ' "$(printf '%s\n' "${mapped[@]}" | median)" \
        "$(printf '%s\n' "${complete[@]}" | median)" "$(printf '%s\n' "${stall[@]}" | largest)" \
        "$(printf '%s\n' "${ping[@]}" | largest)" "$(printf '%s\n' "${gone[@]}" | largest)" \
        "$(printf '%s\n' "${ended[@]}" | largest)" "$(printf '%s\n' "${peak[@]}" | median)" \
        "$(printf '%s\n' "${tab[@]}" | median)"
    echo
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a >= 0) printf "%.1f", a / b; else printf "-" }'; }
row() { # name figures...
    printf '| %s | %s | %s | %s | %s (%s) | %s (%s) | %s (%s) | %s (%s) | %s |\n' "$1" "$2" "$3" \
        "$4" "$5" "$(ratio "$5" "$base_ping")" "$6" "$(ratio "$6" "$base_gone")" \
        "$7" "$(ratio "$7" "$base_ended")" "$8" "$(ratio "$8" "$base_peak")" "$9"
}

read -r base_mapped base_complete base_stall base_ping base_gone base_ended base_peak base_tab \
    <<<"$(measure "$root/assets/Welcome to the Dapplex!.rtf")"
echo "Times in ms, memory in MiB; in brackets, the ratio to the shipped document; $runs runs."
echo
echo "| document | mapped | complete | stall | ping | gone | ended | peak | AT tab |"
echo "|---|---|---|---|---|---|---|---|---|"
row "shipped document" "$base_mapped" "$base_complete" "$base_stall" "$base_ping" "$base_gone" \
    "$base_ended" "$base_peak" "$base_tab"
for document in "$documents"/*.rtf missing; do
    name=$(basename "$document" .rtf)
    [ "$document" = missing ] && document=$documents/none-such.rtf
    [[ $name =~ $pattern ]] || continue
    # shellcheck disable=SC2046 # the figures are words
    row "$name" $(measure "$document")
done
