# Sourced by the reproducibility checks: builds the last commit twice and leaves the two results
# in "$first/out" and "$second/out". Each build clones the commit into a folder of its own, the
# two folders named differently, one after the other, the second with another umask, time zone
# and locale. Uncommitted changes are not part of it.
#   build_commit_twice REPO BUILD_SCRIPT     BUILD_SCRIPT (inside the clone) is given the out
#                                             folder; sets work, first, second, commit
# work is a temporary folder, removed when the script that sourced this one exits.

build_commit_twice() {
    local repo=$1 script=$2
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    commit=$(git -C "$repo" rev-parse HEAD)
    [ -z "$(git -C "$repo" status --porcelain --untracked-files=no)" ] ||
        echo "note: uncommitted changes are left out, this checks commit $commit" >&2
    first=$work/first
    second=$work/second-build-in-a-longer-folder-name
    build_commit_in "$repo" "$script" "$first"
    (
        umask 0002
        export TZ=Asia/Kathmandu LC_ALL=C.UTF-8
        build_commit_in "$repo" "$script" "$second"
    )
}

build_commit_in() { # REPO BUILD_SCRIPT FOLDER: clones the commit into FOLDER, builds in FOLDER/out
    local repo=$1 script=$2 folder=$3
    git clone --quiet --no-checkout "$repo" "$folder"
    git -C "$folder" checkout --quiet --detach "$commit"
    mkdir "$folder/out"
    local start=$SECONDS
    if ! "$folder/$script" "$folder/out" >"$folder.log" 2>&1; then
        echo "the build in $folder failed:" >&2
        tail -n 30 "$folder.log" >&2
        return 1
    fi
    echo "built in $folder ($((SECONDS - start)) s)"
}
