#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the web release OUTPUT_DIR/zovi-web-VERSION.tar.gz: the built site, ready for any
# static host, under zovi-web-VERSION/. Owners, modes, times and order are fixed, so the same
# site gives the same bytes; the files carry SOURCE_DATE_EPOCH where it is set, else the time
# of the last commit, else none.
# Usage: dist_web.sh SITE_DIR VERSION OUTPUT_DIR [SOURCE_DIR]
set -euo pipefail

site=$1
version=$2
output_dir=$3
source_dir=${4:-.}

[[ -f $site/index.html ]] || { echo "dist_web: $site holds no built site" >&2; exit 1; }
stamp=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || echo 0)}
name=zovi-web-$version
tarball=$output_dir/$name.tar.gz
mkdir -p "$output_dir"
tar --create --sort=name --owner=0 --group=0 --numeric-owner --mode=u=rw,go=r,a+X \
    --mtime="@$stamp" --transform="flags=r;s,^\\.,$name," -C "$site" . |
    gzip -9n >"$tarball.tmp"
mv "$tarball.tmp" "$tarball"
echo "$tarball"
