#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# make test with a package missing (a list given one that no machine has), from a copy of
# the Makefile in a scratch folder, where apt-get and sudo are stand-ins that note each call
# and fail:
#   developer        root, or not root with sudo at hand: it installs (apt-get, or sudo).
#   package_build    dpkg-buildpackage's environment (dpkg-architecture's variables,
#                    DEB_BUILD_OPTIONS, SOURCE_DATE_EPOCH), sudo at hand: it stops, naming
#                    the package, and calls neither.
#   no_root_no_sudo  an unprivileged user (nobody, where the test runs as root) with no sudo
#                    on PATH: the same.
# Usage: check_package_build.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail

source_dir=$1
scratch=$2

# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
need make make
need dpkg-query dpkg
need dpkg-architecture dpkg-dev
[[ $(id -u) != 0 ]] || need setpriv util-linux

rm -rf "$scratch"
mkdir -p "$scratch"
# What make runs, in a folder that the unprivileged user can reach, as the build tree's may
# not be (a checkout in a private folder): the stand-ins, a PATH without sudo, the Makefile.
# The stand-ins note their calls in a folder that whoever runs them can write.
shared=$(mktemp -d "${TMPDIR:-/tmp}/zovi-package-build.XXXXXX")
trap 'rm -rf "$shared"' EXIT
chmod 755 "$shared"
mkdir -p "$shared/stand-ins" "$shared/apt-get-alone" "$shared/project"
calls=$shared/calls
mkdir -m 1777 "$calls"
for tool in apt-get sudo; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/log"\nexit 1\n' "$tool" "$calls" >"$shared/stand-ins/$tool"
    chmod 755 "$shared/stand-ins/$tool"
done
cp "$shared/stand-ins/apt-get" "$shared/apt-get-alone/"
# The Makefile alone: should it go on past its check, there is nothing here to build.
cp "$source_dir/Makefile" "$shared/project/"
chmod a+r "$shared/project/Makefile"
absent=zovi-test-package-that-no-machine-has
path_without "$shared/path-without-sudo" sudo

# run CASE: make test as the case has it, its output in $scratch/CASE.log.
run() {
    local -a as=() environment=(-u DEB_BUILD_OPTIONS -u SOURCE_DATE_EPOCH)
    local name
    # No variable of a package build that may run this test reaches the other cases.
    for name in $(compgen -e); do
        [[ $name != DEB_* ]] || environment+=(-u "$name")
    done
    local path=$shared/stand-ins:$PATH
    case $1 in
        developer) ;;
        package_build)
            # shellcheck disable=SC2207
            environment+=($(dpkg-architecture -l) DEB_BUILD_OPTIONS='parallel=2 nocheck'
                SOURCE_DATE_EPOCH=1797595200)
            ;;
        no_root_no_sudo)
            path=$shared/apt-get-alone:$shared/path-without-sudo
            if [[ $(id -u) == 0 ]]; then
                as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
            fi
            ;;
    esac
    rm -f "$calls/log"
    status=0
    "${as[@]}" env "${environment[@]}" PATH="$path" \
        make -C "$shared/project" --no-print-directory test GAME_PACKAGES="$absent" \
        >"$scratch/$1.log" 2>&1 || status=$?
    said=$(cat "$scratch/$1.log")
    called=$(cat "$calls/log" 2>/dev/null || true)
    ((status != 0)) || fail "$1: make test succeeded without $absent: $said"
}

run developer
[[ $called == "apt-get "* || $called == "sudo "*apt-get* ]] ||
    fail "make test on a developer's machine did not install: calls '$called', said: $said"

for case in package_build no_root_no_sudo; do
    run "$case"
    [[ -z $called ]] || fail "$case: make test called $called"
    [[ $said == *"Missing Debian packages: $absent"* ]] || fail "$case: make test did not name $absent: $said"
    [[ $said != *Installing* && $said != *cmake* ]] || fail "$case: make test went on: $said"
done
rm -rf "$scratch"
echo "make test installs on a developer's machine; in a package build and without root or sudo it names what is missing"
