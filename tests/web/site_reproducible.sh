#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The site is the same bytes from any build folder: built again in a folder of another name
# and depth, it must equal the web preset's.
# site_reproducible.sh SOURCE_DIR SITE_DIR WORK_DIR
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=tests/common.sh
source "$here/../common.sh"

source_dir=$1 site=$2 work=$3
need em++ emscripten
[[ -f $site/index.html ]] || fail "no site in $site to compare with"
rm -rf "$work"
build=$work/another/build-folder
fail_log=$work/build.log
mkdir -p "$work"
cmake -S "$source_dir" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/cross/wasm32-emscripten.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DZOVI_WERROR=ON -DZOVI_BUILD_QT=OFF -DBUILD_TESTING=OFF \
    >"$fail_log" 2>&1 || fail "configuring the second build failed"
cmake --build "$build" --target zovi_site -j "$(nproc)" >>"$fail_log" 2>&1 ||
    fail "the second build failed"
fail_log=
diff -r "$site" "$build/site" || fail "the site differs between $site and $build/site"
echo "the same $(find "$site" -type f | wc -l) files from both folders"
