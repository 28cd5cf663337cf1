#!/usr/bin/env bash
# The time that a package build stamps on everything, in the source trees it may be built from.
#   source-date-epoch-test.sh SCRIPT    (SCRIPT: scripts/source-date-epoch.sh)
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! command -v git >/dev/null || ! command -v dpkg-parsechangelog >/dev/null; then
    echo "git or dpkg-parsechangelog (dpkg-dev) is missing"
    [ "${CI:-}" = true ] && exit 1
    exit 77
fi

# A source tree whose changelog's newest entry is dated 2024-01-01 00:00 UTC, written in
# another time zone; older entries must not count.
tree() { # FOLDER
    mkdir -p "$1/packaging/debian"
    cat >"$1/packaging/debian/changelog" <<'CHANGELOG'
dapplex (1.0.1) unstable; urgency=medium

  * Newer entry.

 -- A Developer <developer@example.org>  Mon, 01 Jan 2024 02:00:00 +0200

dapplex (1.0.0) unstable; urgency=medium

  * Older entry.

 -- A Developer <developer@example.org>  Sun, 01 Jan 2023 00:00:00 +0000
CHANGELOG
}
changelog_time=1704067200
commit() { # FOLDER EPOCH: commits everything in FOLDER at EPOCH
    git -C "$1" add -A
    GIT_AUTHOR_DATE="@$2 +0000" GIT_COMMITTER_DATE="@$2 +0000" \
        git -C "$1" -c user.name=Dev -c user.email=dev@example.org commit -q -m "A commit"
}

# Each case makes a tree under its folder and prints the tree's folder and the time it must give.
case_checkout() { # the last commit's time, not the first's nor the changelog's
    tree "$1" && git init -q "$1" && commit "$1" 1600000000
    echo change >"$1/file" && commit "$1" 1650000000
    echo "$1 1650000000"
}
case_tarball() {
    tree "$1"
    echo "$1 $changelog_time"
}
case_tarball_inside_another_checkout() {
    git init -q "$1" && echo x >"$1/file" && commit "$1" 1600000000
    tree "$1/dapplex-1.0.1"
    echo "$1/dapplex-1.0.1 $changelog_time"
}
case_checkout_without_commits() {
    tree "$1" && git init -q "$1"
    echo "$1 $changelog_time"
}

failures=0
for name in checkout tarball tarball_inside_another_checkout checkout_without_commits; do
    read -r folder expected < <("case_$name" "$work/$name")
    actual=$("$script" "$folder" 2>&1) || actual="failure: $actual"
    if [ "$actual" = "$expected" ]; then
        echo "ok: $name"
    else
        echo "FAIL: $name: got $actual, want $expected" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
