#!/usr/bin/env bash
# Makes the 1 MB and 10 MB benchmark documents (RTF and the same content as HTML) and runs the
# load benchmark over them. Extra arguments go to the benchmark (e.g. --benchmark_min_time=0.1).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDAPPLEX_BENCH=ON \
    -DDAPPLEX_TESTS=OFF >/dev/null
cmake --build "$build" --target rtf_load_bench
documents=$build/bench/rtf/documents
mkdir -p "$documents"
[ -f "$documents/doc-10mb.html" ] || python3 bench/rtf/make_documents.py "$documents" 1 10
QT_QPA_PLATFORM=offscreen "$build/bench/rtf/rtf_load_bench" "$documents" "$@"
