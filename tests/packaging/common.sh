# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the packaging tests: what they check in the files the game installs, and
# fail and need (tests/common.sh).
# shellcheck source=tests/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"
# A packager, as the packaging tests configure a build: .test is a top-level domain reserved
# for tests, so no address here can reach anyone.
# shellcheck disable=SC2034
packager_args=(-DZOVI_MAINTAINER_NAME='Pat Packager' -DZOVI_MAINTAINER_EMAIL=pat@zovi.test)
# The fixed sizes of the PNG icons beside the SVG one, as the build makes them: its CMake
# hands them to these tests (tests/packaging/CMakeLists.txt).
# shellcheck disable=SC2034
read -ra icon_sizes <<<"${ZOVI_ICON_SIZES:?not set: the packaging tests run under ctest, which sets it}"
# check_icons APPS_ROOT APP_ID: under APPS_ROOT (share/icons/hicolor), each size's PNG icon is
# there and of its folder's size.
check_icons() {
    local side png kind
    for side in "${icon_sizes[@]}"; do
        png=$1/${side}x$side/apps/$2.png
        [[ -f $png ]] || fail "no ${side}x$side PNG icon"
        kind=$(file -b "$png")
        [[ $kind == "PNG image data, $side x $side,"* ]] || fail "the ${side}x$side icon is $kind"
    done
}
# check_own_text FILE...: an installed text file begins with its own text, not a comment
# meant for the build.
check_own_text() {
    local f
    for f in "$@"; do
        [[ $(head -c 1 "$f") != "#" ]] || fail "${f##*/} begins with a comment: $(head -n 1 "$f")"
    done
}
# path_without DIR TOOL...: makes DIR a folder of links to every program on PATH but the
# TOOLs, so that PATH=DIR is the same PATH as if those were not installed.
path_without() {
    local dir=$1 entry program name
    local -a entries
    shift
    rm -rf "$dir"
    mkdir -p "$dir"
    IFS=: read -ra entries <<<"$PATH"
    for entry in "${entries[@]}"; do
        for program in "$entry"/*; do
            name=${program##*/}
            [[ -x $program && ! -d $program && ! -e $dir/$name ]] || continue
            [[ " $* " == *" $name "* ]] || ln -s "$program" "$dir/$name"
        done
    done
}
# cache_value BUILD_DIR NAME: the value NAME has in that build's CMake cache.
cache_value() {
    sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}
# check_links METAINFO BUILD_DIR: the metadata holds the home page, bug tracker and screenshot
# addresses the build was configured with, and no such element where the address is empty.
check_links() {
    local metainfo=$1 build_dir=$2 row variable element value escaped
    for row in 'ZOVI_HOMEPAGE_URL <url type="homepage">' \
        'ZOVI_BUGTRACKER_URL <url type="bugtracker">' \
        'ZOVI_SCREENSHOT_URL <image type="source">'; do
        variable=${row%% *}
        element=${row#* }
        value=$(cache_value "$build_dir" "$variable")
        if [[ -z $value ]]; then
            ! grep -qF "$element" "$metainfo" ||
                fail "$variable is empty, yet the metadata has $element: $(grep -F "$element" "$metainfo")"
            continue
        fi
        escaped=$(sed 's/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g' <<<"$value")
        grep -qF "$element$escaped<" "$metainfo" ||
            fail "the metadata lacks $element$escaped (from $variable)"
    done
}
# no_placeholder PATH...: no file names a placeholder host (example.org, example.com, localhost).
no_placeholder() {
    local found
    found=$(grep -rlaiE 'example\.(org|com)|localhost' "$@" || true)
    [[ -z $found ]] || fail "placeholder address in: $found"
}
