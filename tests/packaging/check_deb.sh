#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with cpack from BUILD_DIR (configured with a maintainer address)
# into a scratch directory of its own, and checks it as Debian would: lintian --pedantic
# clean, its control fields, exactly the game's files with the binary in /usr/games, and no
# placeholder address anywhere in it.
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
need dpkg-parsechangelog dpkg-dev
need lintian lintian
need appstreamcli appstream
need readelf binutils
need file file

rm -rf "$scratch"
mkdir -p "$scratch/out" "$scratch/root" "$scratch/control"
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$scratch/cpack.log")"

arch=$(dpkg --print-architecture)
deb=$scratch/out/zovi_${version}_${arch}.deb
[[ -f $deb ]] || fail "no $(basename "$deb"); cpack made: $(ls "$scratch/out")"

# Every error, warning and pedantic remark counts.
lintian_status=0
report=$(lintian --pedantic "$deb" 2>&1) || lintian_status=$?
tags=$(grep -E '^[EWP]: ' <<<"$report" || true)
[[ $lintian_status == 0 && -z $tags ]] || fail "lintian --pedantic (exit $lintian_status):
$report"

field() { dpkg-deb -f "$deb" "$1"; }
homepage=$(cache_value "$build_dir" ZOVI_HOMEPAGE_URL)
# The maintainer is whoever the build was given, never the developers by default.
maintainer="$(cache_value "$build_dir" ZOVI_MAINTAINER_NAME) <$(cache_value "$build_dir" ZOVI_MAINTAINER_EMAIL)>"
[[ $(field Package) == zovi ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', not $version"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture is '$(field Architecture)'"
[[ $(field Section) == games ]] || fail "Section is '$(field Section)', not games"
[[ $(field Maintainer) == "$maintainer" ]] ||
    fail "Maintainer is '$(field Maintainer)', not '$maintainer'"
[[ $(field Homepage) == "$homepage" ]] || fail "Homepage is '$(field Homepage)', not '$homepage'"
[[ -n $(field Description) ]] || fail "no Description"
# shlibdeps finds the libraries the binary and its beep module link; Wayland's platform
# plugin is recommended.
depends=$(field Depends)
depended=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for pkg in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libpulse0; do
    grep -qx -- "$pkg" <<<"$depended" || fail "Depends lacks $pkg: $depends"
done
[[ $(field Recommends) == qt6-wayland ]] ||
    fail "Recommends is '$(field Recommends)', not qt6-wayland"

# Exactly the game's files, owned by root: nothing from the tests or the tools, and no LICENSE
# beside the copyright file that holds its text.
pngs=()
for side in "${icon_sizes[@]}"; do
    pngs+=("./usr/share/icons/hicolor/${side}x$side/apps/org.zovi.Zovi.png")
done
expected=$(printf '%s\n' \
    ./usr/games/zovi \
    "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/zovi/beep.so" \
    ./usr/share/applications/org.zovi.Zovi.desktop \
    ./usr/share/doc/zovi/changelog.gz \
    ./usr/share/doc/zovi/copyright \
    ./usr/share/doc/zovi/NEWS \
    ./usr/share/icons/hicolor/scalable/apps/org.zovi.Zovi.svg \
    "${pngs[@]}" \
    ./usr/share/man/man6/zovi.6.gz \
    ./usr/share/metainfo/org.zovi.Zovi.metainfo.xml | sort)
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sort)
[[ $files == "$expected" ]] || fail "package files differ from the game's files:
$(diff <(echo "$expected") <(echo "$files") || true)"
owners=$(awk '{print $2}' <<<"$listing" | sort -u)
[[ $owners == root/root ]] || fail "files not all owned by root/root: $owners"

dpkg-deb -x "$deb" "$scratch/root"
dpkg-deb -e "$deb" "$scratch/control"
no_placeholder "$scratch/root" "$scratch/control"

bin=$scratch/root/usr/games/zovi
[[ -x $bin ]] || fail "/usr/games/zovi is not executable in the package"
exec_lines=$(grep '^Exec=' "$scratch/root/usr/share/applications/org.zovi.Zovi.desktop")
[[ $exec_lines == "Exec=/usr/games/zovi"$'\n'"Exec=/usr/games/zovi --audio-cues" ]] ||
    fail "the desktop entry has $exec_lines, not /usr/games/zovi (and with --audio-cues)"
kind=$(file -b "$bin")
[[ $kind == ELF*", stripped"* ]] || fail "/usr/games/zovi is not a stripped ELF: $kind"
# Qt and everything else come from /usr/lib: a run path would be a leftover of the build tree.
dynamic=$(readelf -d "$bin")
if grep -Eq '\((RPATH|RUNPATH)\)' <<<"$dynamic"; then
    fail "/usr/games/zovi carries a run path: $(grep -E 'RPATH|RUNPATH' <<<"$dynamic")"
fi

# The changelog's newest entry is this version, signed by the package's maintainer; the
# metadata holds the addresses the build was given, and still validates.
gzip -dc "$scratch/root/usr/share/doc/zovi/changelog.gz" >"$scratch/changelog"
check_own_text "$scratch/changelog" "$scratch/root/usr/share/doc/zovi/copyright"
check_icons "$scratch/root/usr/share/icons/hicolor" org.zovi.Zovi
entry_version=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
entry_maintainer=$(dpkg-parsechangelog -l "$scratch/changelog" -S Maintainer)
[[ $entry_version == "$version" ]] || fail "the changelog's newest entry is $entry_version, not $version"
[[ $entry_maintainer == "$maintainer" ]] ||
    fail "the changelog's newest entry is signed '$entry_maintainer', not '$maintainer'"
metainfo=$scratch/root/usr/share/metainfo/org.zovi.Zovi.metainfo.xml
check_links "$metainfo" "$build_dir"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate rejects the package's metadata"

rm -rf "$scratch"
echo "$(basename "$deb") is lintian clean and holds the game's files; Depends: $depends"
