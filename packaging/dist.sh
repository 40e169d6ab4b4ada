#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the source release OUTPUT_DIR/zovi-VERSION.tar.gz: every file git tracks, as it is in
# the working tree, under zovi-VERSION/, and nothing else (no build tree, no stray file).
# Owners, times and order are fixed, so the same files give the same bytes.
# Usage: dist.sh SOURCE_DIR VERSION OUTPUT_DIR
# Exits with 3 when SOURCE_DIR is not the top of a git checkout (an unpacked release, say).
set -euo pipefail

source_dir=$1
version=$2
output_dir=$3

not_a_checkout() {
    echo "dist: $source_dir is not a git checkout, so which files are tracked is unknown" >&2
    exit 3
}
# The top of a checkout holds .git (a folder, or a file in a worktree): without it this is no
# checkout, whether git is installed or not, as in an unpacked release.
[[ -e $source_dir/.git ]] || not_a_checkout
command -v git >/dev/null || { echo "dist: git is not installed" >&2; exit 1; }
# A release unpacked inside some other checkout must not pick up that checkout's files.
top=$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null || true)
[[ $top == "$(cd "$source_dir" && pwd -P)" ]] || not_a_checkout

# Tracked files deleted from the working tree are not part of it.
files=()
while IFS= read -r -d '' file; do
    [[ -e $source_dir/$file || -L $source_dir/$file ]] && files+=("$file")
done < <(git -C "$source_dir" ls-files -z)

name=zovi-$version
tarball=$output_dir/$name.tar.gz
stamp=$(git -C "$source_dir" log -1 --format=%ct)
printf '%s\0' "${files[@]}" |
    tar --create --sort=name --owner=0 --group=0 --numeric-owner --mode=go-w \
        --mtime="@$stamp" --transform="flags=r;s,^,$name/," \
        --null --no-recursion -C "$source_dir" --files-from=- |
    gzip -9n >"$tarball.tmp"
mv "$tarball.tmp" "$tarball"
echo "$tarball"
