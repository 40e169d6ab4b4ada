#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the game's component into a scratch prefix and starts it from its installed desktop
# entry, as a desktop's menu does (dex, on a private X server), with a PATH that has none of
# the folders games are installed to: the entry must name the installed binary itself. Then
# closes the window and expects the launcher to see the game end with status 0.
# Usage: desktop_entry.sh BUILD_DIR CLOSE_WINDOW WORK_DIR
set -euo pipefail
build=$1
close_window=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
need dex dex
need xdotool xdotool
# The launcher, and the game it started, are ended too.
end_launched() {
    if [[ -n ${launcher:-} ]]; then
        pkill -P "$launcher" 2>/dev/null || true
        kill "$launcher" 2>/dev/null || true
    fi
    stop_started
}
trap end_launched EXIT

prefix=$work/prefix
cmake --install "$build" --component game --prefix "$prefix" > "$work/install.log" ||
    fail "installing failed: $(cat "$work/install.log")"
entry=$(find "$prefix" -name '*.desktop')
[[ -n $entry && $(wc -l <<< "$entry") == 1 ]] || fail "no single installed desktop entry: '$entry'"

start_xvfb 1280x1024x24
# dex -w waits for the game to end; the game's stderr is dex's, shown on a failure.
fail_log=$work/dex.err
PATH=/usr/bin:/bin dex -w "$entry" > "$work/dex.out" 2> "$work/dex.err" &
launcher=$!
started() {
    kill -0 "$launcher" 2>/dev/null ||
        fail "the launcher ended without a window: $(cat "$work/dex.out" "$work/dex.err")"
    xdotool search --onlyvisible --name '^Zovi$' > /dev/null 2>&1
}
eventually started || fail "no window titled Zovi from $entry"
wait_for_window
game=$(xdotool getwindowpid "$window")
[[ $(readlink "/proc/$game/exe") == "$prefix"/*/zovi ]] ||
    fail "the window is not the installed game's: $(readlink "/proc/$game/exe")"

"$close_window" "$window"
wait_for_exit "$launcher" "its window was closed"
launcher=""
[[ $status == 0 ]] || fail "the launcher ended with status $status: $(cat "$work/dex.err")"
echo "PASS: $entry starts $(grep '^Exec=' "$entry") with PATH=/usr/bin:/bin"
