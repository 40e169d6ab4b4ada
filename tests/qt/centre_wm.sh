#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the real zovi binary under a window manager (openbox) on a private X server and
# expects the outer window, frame and title bar included, centred on the screen when it
# first shows: once at a device pixel ratio of 1 and once at 2.
# Usage: centre_wm.sh ZOVI WORK_DIR
set -euo pipefail
zovi=$1
work=$2
mkdir -p "$work"

# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
# stop_started ends the window manager too: each one started is added to started.
started=()
trap stop_started EXIT
need openbox openbox
need xdotool xdotool
need xprop x11-utils
need xwininfo x11-utils

# Large enough for the window at a device pixel ratio of 2 (1362 x 888 and its frame).
start_xvfb 2560x2048x24

# The window manager is ready once it lists what it supports; it is started again if it
# came before the server took connections. Each listing is read whole before grep -q,
# which would otherwise break the pipe under pipefail.
supported=""
for _ in $(seq 100); do
    if [[ -z ${wm_pid:-} ]] || ! kill -0 "$wm_pid" 2>/dev/null; then
        HOME=$work openbox >> "$work/openbox.log" 2>&1 &
        wm_pid=$!
        started+=("$wm_pid")
    fi
    supported=$(xprop -root _NET_SUPPORTED 2>/dev/null || true)
    grep -q '_NET_REQUEST_FRAME_EXTENTS' <<< "$supported" && break
    sleep 0.1
done
grep -q '_NET_REQUEST_FRAME_EXTENTS' <<< "$supported" ||
    fail "the window manager does not answer frame requests"

root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
screen=$(xwininfo -root | awk '/ Width:/ { w = $2 } / Height:/ { h = $2 } END { print w, h }')

# Prints the outer rectangle of X window $1 as "left top width height": that of its
# top-level ancestor, the window manager's frame.
outer_rectangle() {
    local id=$1 parent
    while parent=$(xwininfo -tree -id "$id" | awk '/Parent window id:/ { print $4 }') &&
        [[ $parent != "$root" ]]; do
        id=$parent
    done
    xwininfo -id "$id" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        / Width:/ { w = $2 } / Height:/ { h = $2 } END { print x, y, w, h }'
}

read -r screen_width screen_height <<< "$screen"

# Whether the window manager has told $window the extents of the frame it puts around it.
framed() { grep -q '=' <<< "$(xprop -id "$window" _NET_FRAME_EXTENTS)"; }

# Whether the outer rectangle of $window, read into left, top, width and height, is centred
# on the screen: twice the distance of the centres, dx and dy, within two device pixels each
# way.
centred() {
    read -r left top width height <<< "$(outer_rectangle "$window")"
    dx=$((2 * left + width - screen_width))
    dy=$((2 * top + height - screen_height))
    ((dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4))
}

for scale in 1 2; do
    fail_log=$work/zovi-$scale.err  # shown on a failure
    QT_SCALE_FACTOR=$scale "$zovi" > "$work/zovi-$scale.out" 2> "$work/zovi-$scale.err" &
    zovi_pid=$!
    wait_for_window
    eventually framed || fail "no frame around the window titled Zovi at scale $scale"
    # The window manager may still be placing the frame just after the window maps.
    eventually centred ||
        fail "outer window not centred at scale $scale: centre off by ($dx/2, $dy/2) pixels"
    echo "scale $scale: outer ${width}x${height}+${left}+${top} on ${screen_width}x${screen_height}," \
        "$(xprop -id "$window" _NET_FRAME_EXTENTS)"
    client_height=$(xwininfo -id "$window" | awk '/ Height:/ { print $2 }')
    ((height >= client_height + 10)) || fail "no title bar around the window"
    kill "$zovi_pid"
    wait "$zovi_pid" 2>/dev/null || true
    zovi_pid=""
done
echo "PASS"
