#!/usr/bin/env bash
# Renders the icon drawings in assets/icons/ into the PNGs that the build and the package use.
# The PNGs are committed, so only someone who changes a drawing needs rsvg-convert
# (Debian package librsvg2-bin). The 16 px images come from drawings made for that size,
# because the full drawing turns to mush when merely scaled down.
set -euo pipefail
cd "$(dirname "$0")/../assets/icons"

command -v rsvg-convert >/dev/null || {
    echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2
    exit 1
}

render() { # drawing size output
    mkdir -p "$(dirname "$3")"
    rsvg-convert --width "$2" --height "$2" --format png --output "$3" "$1"
}

for size in 16 32 48 64 128 256; do
    drawing=dapplex.svg
    [ "$size" -eq 16 ] && drawing=dapplex-16.svg
    render "$drawing" "$size" "hicolor/${size}x${size}/apps/dapplex.png"
done

for size in 16 32 48 64; do
    drawing=dapplex-picker.svg
    [ "$size" -eq 16 ] && drawing=dapplex-picker-16.svg
    render "$drawing" "$size" "picker/dapplex-picker-${size}.png"
done
echo "Rendered the icons in $PWD"
