#!/usr/bin/env bash
# Renders the help page's pictures of the generator page anew (assets/help/generator.png and,
# for screens of double pixel density, generator@2x.png) from the real main window; run it
# after changing the generator page and commit the results.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target help_picture
