#!/usr/bin/env bash
# Prints the time, in seconds since 1970, that a reproducible build of a source tree (this
# checkout unless another is given) stamps on everything it makes: the last commit's time in a
# git checkout, otherwise (a release tarball, say) the date of the changelog's newest entry.
#   source-date-epoch.sh [SOURCE_DIR]
set -euo pipefail
source=$(cd "${1:-$(dirname "$0")/..}" && pwd -P)

# Only the tree's own history counts: a tarball unpacked inside some other checkout must not
# take that checkout's last commit.
if command -v git >/dev/null &&
    [ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" = "$source" ] &&
    epoch=$(git -C "$source" log -1 --format=%ct 2>/dev/null) && [ -n "$epoch" ]; then
    echo "$epoch"
else
    dpkg-parsechangelog -l "$source/packaging/debian/changelog" -S Timestamp
fi
