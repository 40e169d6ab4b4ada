#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# With a display at hand (a private X server), zovi asked for a platform that cannot make
# its window fails to start as a program should: one line on stderr naming the platform,
# status 1, no signal, nothing on stdout; and never blames the display.
# Usage: start_failures.sh ZOVI WORK_DIR
set -uo pipefail
zovi=$1
work=$2
mkdir -p "$work"

# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
trap stop_started EXIT

start_xvfb 1280x1024x24

# expect_failure NAME PLATFORM TEXT [ARG...]: zovi with QT_QPA_PLATFORM=PLATFORM and the
# arguments fails with one line that holds TEXT.
expect_failure() {
    local name=$1 platform=$2 text=$3 status
    shift 3
    QT_QPA_PLATFORM=$platform timeout 20 "$zovi" "$@" > "$work/out" 2> "$work/err"
    status=$?
    echo "$name: status $status, stderr: $(cat "$work/err")"
    [[ $status -eq 1 ]] || fail "$name: status $status, not 1"
    [[ $(wc -l < "$work/err") -eq 1 ]] || fail "$name: stderr is not one line"
    grep -q '^zovi: ' "$work/err" || fail "$name: the line is not zovi's"
    grep -qF -- "$text" "$work/err" || fail "$name: the line does not say $text"
    grep -q 'no display' "$work/err" && fail "$name: blames the display, which is there"
    [[ ! -s $work/out ]] || fail "$name: wrote on stdout"
}

expect_failure "no such platform" bogus '"bogus"'
expect_failure "no such platform, as an option" xcb '"bogus"' -platform bogus
# A platform that loads but has no screen to put a window on.
expect_failure "framebuffer that is not there" linuxfb:fb=/dev/zovi-no-framebuffer '"linuxfb"'
if [[ ! -e /dev/fb0 ]]; then
    expect_failure "no framebuffer at all" linuxfb '"linuxfb"'
fi
echo "PASS"
