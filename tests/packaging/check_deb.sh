#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with cpack into a scratch directory of its own, unpacks it into a
# scratch root and checks its control fields and that every file is where the desktop expects it.
# Usage: check_deb.sh BUILD_DIR SCRATCH_DIR VERSION
set -euo pipefail

build_dir=$1
scratch=$2
version=$3

# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
need cpack cmake
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need readelf binutils
need file file

rm -rf "$scratch"
mkdir -p "$scratch/out" "$scratch/root"
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$scratch/cpack.log")"

arch=$(dpkg --print-architecture)
deb=$scratch/out/zovi_${version}_${arch}.deb
[[ -f $deb ]] || fail "no $(basename "$deb"); cpack made: $(ls "$scratch/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == zovi ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', not $version"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture is '$(field Architecture)'"
[[ $(field Section) == games ]] || fail "Section is '$(field Section)', not games"
[[ $(field Maintainer) == *@* ]] || fail "Maintainer '$(field Maintainer)' has no address"
[[ -n $(field Description) ]] || fail "no Description"
# shlibdeps found the libraries the binary links.
depends=$(field Depends)
depended=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for pkg in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -qx -- "$pkg" <<<"$depended" || fail "Depends lacks $pkg: $depends"
done

# Exactly the game's files, owned by root: nothing from the tests or the tools.
expected=$(printf '%s\n' \
    ./usr/bin/zovi \
    ./usr/share/applications/org.zovi.Zovi.desktop \
    ./usr/share/doc/zovi/changelog.gz \
    ./usr/share/doc/zovi/copyright \
    ./usr/share/icons/hicolor/scalable/apps/org.zovi.Zovi.svg \
    ./usr/share/man/man6/zovi.6.gz \
    ./usr/share/metainfo/org.zovi.Zovi.metainfo.xml)
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sort)
[[ $files == "$expected" ]] || fail "package files differ from the game's files:
$(diff <(echo "$expected") <(echo "$files") || true)"
owners=$(awk '{print $2}' <<<"$listing" | sort -u)
[[ $owners == root/root ]] || fail "files not all owned by root/root: $owners"

dpkg-deb -x "$deb" "$scratch/root"
bin=$scratch/root/usr/bin/zovi
[[ -x $bin ]] || fail "/usr/bin/zovi is not executable in the package"
kind=$(file -b "$bin")
[[ $kind == ELF*", stripped"* ]] || fail "/usr/bin/zovi is not a stripped ELF: $kind"
# Qt and everything else come from /usr/lib: a run path would be a leftover of the build tree.
dynamic=$(readelf -d "$bin")
if grep -Eq '\((RPATH|RUNPATH)\)' <<<"$dynamic"; then
    fail "/usr/bin/zovi carries a run path: $(grep -E 'RPATH|RUNPATH' <<<"$dynamic")"
fi
[[ -s $scratch/root/usr/share/doc/zovi/copyright ]] || fail "empty copyright file"

rm -rf "$scratch"
echo "$(basename "$deb") holds the game's files; Depends: $depends"
