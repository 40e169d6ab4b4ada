# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the packaging tests: how they fail, and how they ask for a tool.
# shellcheck shell=bash
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# need COMMAND PACKAGE: fails, naming the Debian package, when COMMAND is missing.
need() {
    command -v "$1" >/dev/null || fail "$1 is not installed (Debian package $2; make test installs it)"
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
