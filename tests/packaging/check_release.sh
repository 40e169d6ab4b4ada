#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game as a packager gets it: from the source release (packaging/dist.sh's tarball,
# which must hold exactly the tracked files and which SHA256SUMS, written beside it by
# packaging/release_sums.sh, verifies), alone, with GoogleTest, Google Benchmark and
# nlohmann-json hidden from CMake as if they were not installed, and with a packager's
# addresses set. The Debian package test packages this build (SCRATCH_DIR/build); the
# distribution tests build that tree again, which SCRATCH_DIR/tree names.
# Outside a git checkout (an unpacked release) it builds the source tree itself.
# Usage: check_release.sh SOURCE_DIR SCRATCH_DIR VERSION
set -euo pipefail

source_dir=$1
scratch=$2
version=$3

# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

rm -rf "$scratch"
mkdir -p "$scratch"

dist_status=0
tarball=$("$source_dir/packaging/dist.sh" "$source_dir" "$version" "$scratch") || dist_status=$?
if [[ $dist_status == 0 ]]; then
    [[ $tarball == "$scratch/zovi-$version.tar.gz" && -f $tarball ]] ||
        fail "dist.sh made '$tarball', not zovi-$version.tar.gz"
    tracked=$(cd "$source_dir" &&
        comm -23 <(git ls-files | sort) <(git ls-files --deleted | sort) | sed "s,^,zovi-$version/,")
    listing=$(tar -tzf "$tarball" | sort)
    [[ $listing == "$tracked" ]] || fail "the tarball holds other files than the tracked ones:
$(diff <(echo "$tracked") <(echo "$listing") || true)"
    sums=$("$source_dir/packaging/release_sums.sh" "$scratch" "$version") || fail "release_sums.sh failed"
    [[ $sums == "$scratch/SHA256SUMS" ]] || fail "release_sums.sh wrote '$sums', not SHA256SUMS"
    (cd "$scratch" && sha256sum --check --strict SHA256SUMS) || fail "SHA256SUMS does not verify the tarball"
    [[ $(awk '{ print $2 }' "$sums") == "zovi-$version.tar.gz" ]] ||
        fail "SHA256SUMS does not list the tarball alone: $(cat "$sums")"
    tar -xzf "$tarball" -C "$scratch"
    tree=$scratch/zovi-$version
elif [[ $dist_status == 3 ]]; then
    echo "$source_dir is not a git checkout: building it as it is, not a tarball made from it"
    tree=$source_dir
else
    fail "dist.sh failed (exit $dist_status)"
fi

# .test is a top-level domain reserved for tests: no address here can reach anyone.
build=$scratch/build
cmake -S "$tree" -B "$build" --no-warn-unused-cli \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOVI_WERROR=ON -DBUILD_TESTING=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON \
    -DZOVI_HOMEPAGE_URL=https://zovi.test/ \
    -DZOVI_BUGTRACKER_URL='https://zovi.test/issues?state=open&kind=bug' \
    -DZOVI_SCREENSHOT_URL=https://zovi.test/in-play.png \
    "${packager_args[@]}" >"$scratch/configure.log" 2>&1 ||
    fail "configuring the game alone failed:
$(tail -n 30 "$scratch/configure.log")"

# Without nlohmann-json, one status line says that zovi-trace is left out.
trace_lines=$(grep -i 'zovi-trace' "$scratch/configure.log" || true)
[[ $(wc -l <<<"$trace_lines") == 1 && $trace_lines == *"not built"* ]] ||
    fail "configure should say once that zovi-trace is not built, said: '$trace_lines'"

cmake --build "$build" -j "$(nproc)" >"$scratch/build.log" 2>&1 ||
    fail "building the game alone failed:
$(tail -n 30 "$scratch/build.log")"
[[ -x $build/app/zovi ]] || fail "the build made no app/zovi"
[[ ! -e $build/tools/zovi-trace ]] || fail "zovi-trace was built without nlohmann-json"
echo "$tree" >"$scratch/tree"
echo "the game alone builds from $tree"
