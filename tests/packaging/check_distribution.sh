#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and packages the game from the release tree (the one packaging.release_build built,
# which RELEASE_DIR/tree names) the ways a distribution does, one case at a time:
#   reproducible        twice: the build folder beside the tree at umask 022, and inside a copy
#                       of the tree elsewhere at umask 002; both .deb files are the same bytes.
#   distribution_flags  CMAKE_BUILD_TYPE=None with dpkg-buildflags exported, as debhelper
#                       builds: hardening-check finds all of Debian's hardening, and every
#                       object had CPPFLAGS; and a stronger _FORTIFY_SOURCE given in CPPFLAGS
#                       is the one every object gets.
#   games_bindir        -DCMAKE_INSTALL_BINDIR=games: the install check passes, /usr/games/zovi.
#   no_shlibdeps        the release build's package step with dpkg-shlibdeps, then file,
#                       missing: cpack stops, naming the Debian package to install, and writes
#                       no package.
#   release_history     a release added on top of NEWS, as the release step adds it: the
#                       metadata lists every release of NEWS with its date and validates, the
#                       changelog has an entry for each, and the manual page carries the new
#                       version and date; the same release put below the old one stops the
#                       configuration, naming the line.
# Each build runs ZOVI_BUILD_JOBS compile jobs (default: one a core).
# Usage: check_distribution.sh CASE RELEASE_DIR WORK_DIR VERSION APP_ID_PROGRAM
set -euo pipefail

case=$1
release=$2
work=$3
version=$4
app_id_program=$5

here=$(dirname "$0")
# shellcheck source=common.sh
source "$here/common.sh"
need cpack cmake
need dpkg-shlibdeps dpkg-dev
need hardening-check devscripts
need file file
need appstreamcli appstream
need dpkg-parsechangelog dpkg-dev

[[ -s $release/tree ]] || fail "no release tree: packaging.release_build did not run"
tree=$(cat "$release/tree")
rm -rf "$work"
mkdir -p "$work"

# build DIR TREE CMAKE_ARGS...: configures the game alone from TREE in DIR and builds it.
build() {
    local dir=$1 source=$2
    shift 2
    if ! cmake -S "$source" -B "$dir" -DBUILD_TESTING=OFF "${packager_args[@]}" "$@" >"$dir.log" 2>&1 ||
        ! cmake --build "$dir" -j "${ZOVI_BUILD_JOBS:-$(nproc)}" >>"$dir.log" 2>&1; then
        fail "building in $dir failed:
$(tail -n 30 "$dir.log")"
    fi
}
# package BUILD_DIR OUT_DIR: makes the Debian package of that build in OUT_DIR.
package() {
    cpack -G DEB --config "$1/CPackConfig.cmake" -B "$2" >"$2.log" 2>&1 ||
        fail "cpack failed: $(cat "$2.log")"
}
# compile_commands BUILD_DIR: the compile commands of the game's and the beep module's objects.
compile_commands() {
    grep -E '"command":.*CMakeFiles/(zovi|zovi_beep)\.dir/' "$1/compile_commands.json" ||
        fail "no compile command of zovi or its beep module in $1"
}

case $case in
reproducible)
    copy=$work/elsewhere/zovi-$version
    mkdir -p "$copy"
    # The same files with the same times, without any build folder the tree may hold.
    tar -C "$tree" --exclude=./build --exclude='./build-*' -cf - . | tar -C "$copy" -xf -
    (umask 022 && build "$work/beside" "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
        package "$work/beside" "$work/beside-deb") &
    first=$!
    (umask 002 && build "$copy/obj" "$copy" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
        package "$copy/obj" "$work/inside-deb") &
    second=$!
    wait "$first" || fail "the build beside the tree failed"
    wait "$second" || fail "the build inside its copy failed"
    debs=("$work"/beside-deb/zovi_*.deb "$work"/inside-deb/zovi_*.deb)
    [[ ${#debs[@]} == 2 && -f ${debs[0]} && -f ${debs[1]} ]] || fail "expected two packages: ${debs[*]}"
    if ! cmp "${debs[@]}"; then
        if command -v diffoscope >/dev/null; then diffoscope "${debs[@]}" || true; else
            diff <(dpkg-deb -c "${debs[0]}") <(dpkg-deb -c "${debs[1]}") || true
        fi
        fail "the packages built in two folders at two umasks differ"
    fi
    echo "the same bytes from both folders: $(sha256sum "${debs[0]}")"
    ;;
distribution_flags)
    (
        cd "$tree"
        eval "$(dpkg-buildflags --export=sh)"
        build "$work/none" "$tree" -DCMAKE_BUILD_TYPE=None
    )
    # Immediate binding is not in Debian 12's default flags: the project adds it. Control-flow
    # protection is in neither.
    hardening-check --nocfprotection "$work/none/app/zovi" ||
        fail "zovi lacks hardening with dpkg-buildflags (see above)"
    # The beep module's copies have no size the compiler knows, so none can be fortified
    # (hardening-check says no): its objects' flags are checked below.
    module=$(find "$work/none" -name beep.so -type f)
    hardening-check --nocfprotection --nofortify "$module" || fail "beep.so lacks hardening (see above)"
    cppflags=$(dpkg-buildflags --get CPPFLAGS)
    commands=$(compile_commands "$work/none")
    without=$(grep -vF -- "$cppflags" <<<"$commands" || true)
    [[ -z $without ]] || fail "objects compiled without CPPFLAGS ($cppflags):
$without"

    # Configuring is enough to see what every object is compiled with.
    CPPFLAGS=-D_FORTIFY_SOURCE=3 cmake -S "$tree" -B "$work/fortify3" -DBUILD_TESTING=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/fortify3.log" 2>&1 ||
        fail "configuring with _FORTIFY_SOURCE=3 failed: $(cat "$work/fortify3.log")"
    commands=$(compile_commands "$work/fortify3")
    weaker=$(grep -E -- '-U_FORTIFY_SOURCE|_FORTIFY_SOURCE=[^3]' <<<"$commands" || true)
    unfortified=$(grep -vF -- -D_FORTIFY_SOURCE=3 <<<"$commands" || true)
    [[ -z $weaker && -z $unfortified ]] || fail "_FORTIFY_SOURCE=3 in CPPFLAGS is not what every object gets:
$weaker$unfortified"
    echo "Debian's flags reach every object; _FORTIFY_SOURCE=3 stays 3"
    ;;
games_bindir)
    build "$work/games" "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_BINDIR=games
    # The other folders are GNUInstallDirs' own.
    "$here/check_install.sh" "$work/games" "$work/install-root" "$version" "$app_id_program" 1 \
        games share share/man share/doc/zovi
    ;;
no_shlibdeps)
    for row in dpkg-shlibdeps:dpkg-dev file:file; do
        tool=${row%%:*}
        debian_package=${row#*:}
        path_without "$work/path" "$tool"
        # cpack looks on PATH, then in the system's folders, where the tool still is: only PATH.
        status=0
        PATH=$work/path cpack -G DEB --config "$release/build/CPackConfig.cmake" -B "$work/out-$tool" \
            -D CMAKE_FIND_USE_CMAKE_SYSTEM_PATH=FALSE >"$work/$tool.log" 2>&1 || status=$?
        [[ $status != 0 ]] || fail "cpack succeeded without $tool: $(cat "$work/$tool.log")"
        # CMake wraps its messages' lines.
        said=$(tr -s ' \n' '  ' <"$work/$tool.log")
        [[ $said == *"without $tool:"* && $said == *"apt-get install $debian_package,"* ]] ||
            fail "cpack without $tool did not say to install $debian_package: $(cat "$work/$tool.log")"
        written=$(find "$work/out-$tool" -name '*.deb' 2>/dev/null || true)
        [[ -z $written ]] || fail "cpack without $tool wrote $written"
    done
    echo "the package step stops without dpkg-shlibdeps or file"
    ;;
release_history)
    copy=$work/zovi-$version
    mkdir -p "$copy"
    tar -C "$tree" --exclude=./build --exclude='./build-*' -cf - . | tar -C "$copy" -xf -
    # The next release, dated far ahead so that it stays the newest whatever NEWS holds.
    IFS=. read -r major minor patch <<<"$version"
    next=$major.$minor.$((patch + 1))
    entry="Zovi $next (2999-12-31)

For players:
- The ball is yellow & round; the paddles are <white>,
  and [so] are the walls.
"
    # news_with ENTRY_AT(top|bottom): the release's NEWS with the entry above its newest
    # release or below its oldest.
    news_with() {
        awk -v entry="$entry" -v at="$1" '
            at == "top" && !done && /^Zovi [0-9]/ { print entry; done = 1 }
            { print }
            END { if (at == "bottom") { print ""; printf "%s", entry } }' "$tree/NEWS"
    }
    configure() {
        cmake -S "$copy" -B "$work/build" -DBUILD_TESTING=OFF "${packager_args[@]}" \
            >"$work/configure.log" 2>&1
    }

    news_with bottom >"$copy/NEWS"
    ! configure || fail "a NEWS whose newest release is last was taken"
    said=$(tr -s ' \n' '  ' <"$work/configure.log")
    [[ $said == *"NEWS:"*"$next (2999-12-31) comes after"*"the newest release goes first"* ]] ||
        fail "configuring with the newest release last did not say so: $(cat "$work/configure.log")"

    news_with top >"$copy/NEWS"
    rm -rf "$work/build"
    configure || fail "configuring with a new release failed: $(tail -n 30 "$work/configure.log")"
    metainfo=$work/build/packaging/org.zovi.Zovi.metainfo.xml
    releases=$(sed -n 's/^Zovi \([^ ]*\) (\(.*\))$/\1 \2/p' "$copy/NEWS")
    [[ $(wc -l <<<"$releases") -ge 2 ]] || fail "NEWS does not hold two releases: $releases"
    listed=$(sed -n 's/^ *<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' "$metainfo")
    [[ $listed == "$releases" ]] || fail "the metadata does not list NEWS's releases in order:
$(diff <(echo "$releases") <(echo "$listed") || true)"
    grep -qF '<li>The ball is yellow &amp; round; the paddles are &lt;white&gt;, and [so] are the walls.</li>' \
        "$metainfo" || fail "the new release's item is not in the metadata as NEWS gives it:
$(grep -A4 "\"$next\"" "$metainfo")"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate rejects the metadata"
    changelog=$work/build/packaging/changelog
    # Each entry's version and its day, as dpkg reads them.
    logged=$(dpkg-parsechangelog -l "$changelog" --format rfc822 --all |
        awk '/^Version: / { v = $2 } /^Date: / { print v, $3, $4, $5 }')
    days=$(while read -r release date; do
        echo "$release $(LC_ALL=C date -u -d "$date" '+%d %b %Y')"
    done <<<"$releases")
    [[ $logged == "$days" ]] || fail "the changelog's entries are not NEWS's releases:
$(diff <(echo "$days") <(echo "$logged") || true)"
    title=$(sed -n '/^\.TH /p' "$work/build/packaging/zovi.6")
    [[ $title == ".TH ZOVI 6 2999-12-31 \"zovi $next\" \"Games\"" ]] ||
        fail "the manual page's title is $title"
    echo "every release of NEWS is in the metadata and the changelog, $next the newest"
    ;;
*)
    fail "unknown case $case"
    ;;
esac
rm -rf "$work"
