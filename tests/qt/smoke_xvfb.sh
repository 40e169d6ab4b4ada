#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the real zovi binary on a private X server with no window manager: finds its
# window centred, with its icon and its beep module loaded from the build tree, starts a game
# with the keyboard, sees the yellow ball on a screenshot, closes the window through the close
# protocol and expects exit status 0; then once more, for a window that another client
# destroys.
# Usage: smoke_xvfb.sh ZOVI CLOSE_WINDOW WORK_DIR BEEP_MODULE CLIENT_SIZE_PROGRAM
set -euo pipefail
zovi=$1
close_window=$2
work=$3
module=$4
client_size=$("$5")  # the client area as the game lays it out, "WIDTH HEIGHT"
read -r client_width client_height <<< "$client_size"
mkdir -p "$work"

# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
trap stop_started EXIT
need xdotool xdotool
need xprop x11-utils
need import imagemagick
need convert imagemagick

start_xvfb 1280x1024x24

# A failure shows what the game said, which a slow start or a crash leaves on its stderr.
fail_log=$work/zovi.err
"$zovi" > "$work/zovi.out" 2> "$work/zovi.err" &
zovi_pid=$!

wait_for_window
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
grep -q "Geometry: ${client_width}x$client_height" <<< "$geometry" ||
    fail "window is not ${client_width}x$client_height"
# With no window manager there is no frame: the client area itself is centred, a half pixel
# left over dropped.
grep -q "Position: $(((1280 - client_width) / 2)),$(((1024 - client_height) / 2)) " <<< "$geometry" ||
    fail "window is not centred on 1280x1024"
# Read whole first: grep -q stops at the first match, and with pipefail the writer's
# broken pipe on the rest of the long listing would count as a failure.
icon=$(xprop -id "$window" _NET_WM_ICON)
grep -q 'Icon (' <<< "$icon" || fail "window has no icon"
# The icon is built in: no SVG code is loaded. The beep module is, just after the first frame.
eventually grep -qF "$module" "/proc/$zovi_pid/maps" ||
    fail "the game did not load its beep module $module"
if grep -E 'Svg|svgicon' "/proc/$zovi_pid/maps"; then fail "SVG code is loaded"; fi

before=$(yellow_share before-play)
[[ $before == 0 ]] || fail "yellow on screen before Play ($before)"

# Play holds the focus when the window first shows: Return starts a game.
xdotool windowfocus --sync "$window"
xdotool key Return
ball_shown() {
    after=$(yellow_share after-play)
    awk -v s="$after" 'BEGIN { exit !(s > 0) }'
}
eventually ball_shown || fail "no yellow ball after Play"
echo "yellow share after Play: $after"
kill -0 "$zovi_pid" 2>/dev/null || fail "zovi is gone during the game"

"$close_window" "$window"
wait_for_exit "$zovi_pid" "its window was closed"
zovi_pid=""
[[ $status == 0 ]] || fail "exit status $status after close"

"$zovi" > "$work/zovi.out" 2> "$work/zovi.err" &
zovi_pid=$!
wait_for_window
xdotool windowclose "$window"
wait_for_exit "$zovi_pid" "another client destroyed its window"
zovi_pid=""
[[ $status == 0 ]] || fail "exit status $status after destroy"
echo "PASS"
