#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Started where no display can be opened, zovi writes one line on stderr and exits with a
# non-zero status of its own: no abort, no core dump.
# Usage: no_display.sh ZOVI WORK_DIR
set -uo pipefail
zovi=$1
work=$2
mkdir -p "$work"
# shellcheck source=../common.sh
source "$(dirname "$0")/../common.sh"

for platform in xcb ""; do
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM="$platform" "$zovi" \
        > "$work/out" 2> "$work/err"
    status=$?
    echo "QT_QPA_PLATFORM='$platform': status $status, stderr: $(cat "$work/err")"
    [[ $status -ne 0 ]] || fail "status 0 with no display"
    [[ $status -lt 128 ]] || fail "killed by a signal (status $status)"
    [[ $(wc -l < "$work/err") -eq 1 ]] || fail "stderr is not one line"
    [[ ! -s $work/out ]] || fail "wrote on stdout"
done
echo "PASS"
