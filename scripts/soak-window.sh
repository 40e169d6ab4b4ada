#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Soak of the real window, run by hand: starts zovi under Xvfb, plays it with random arrow
# keys, other keys and clicks (xdotool) for a while, samples its VmRSS, and reports any
# crash and how much its memory grew.
#
#   scripts/soak-window.sh [SECONDS] [ZOVI]      defaults: 600 s, build/app/zovi
#
# Exit is never clicked, since it would end the run; at the end the program is asked to
# stop with SIGTERM. Status 0: it ran the whole time; 1: it ended early (crash or error);
# 2: the soak could not start. MAX_GROWTH_KIB, if set, also fails a run whose resident
# memory grew by more than that from the first sample after the warm-up to the last.
set -euo pipefail

duration=${1:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
zovi=${2:-$root/build/app/zovi}
sample_every=5  # seconds between VmRSS samples
warm_up=10      # seconds before the first sample that counts as the baseline

# shellcheck source=../tests/qt/xvfb.sh
source "$root/tests/qt/xvfb.sh"
# Until the soak runs, a failure is one to start it: status 2, with what zovi wrote. It is
# no test, so a missing tool is such a failure too, not a skip.
fail_status=2
missing() { fail "$@"; }
need Xvfb xvfb
need xdotool xdotool
[ -x "$zovi" ] || fail "no executable $zovi (make build first)"

work=$(mktemp -d)
fail_log=$work/zovi.log
cleanup() {
    stop_started
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb 1280x1024x24
"$zovi" >"$work/zovi.log" 2>&1 &
zovi_pid=$!
wait_for_window
xdotool windowfocus "$window" 2>/dev/null || true

# The field's size in pixels, the window's client area as the X server has it; and the Play
# button's centre: the button at 7080..7695 x 6120..6375 scale units, a unit just under one
# twip, 15 twips a pixel.
geometry=$(xdotool getwindowgeometry --shell "$window")
field_w=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
field_h=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
play_x=492
play_y=415

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$zovi_pid/status" 2>/dev/null; }
alive() { kill -0 "$zovi_pid" 2>/dev/null; }

# One random action. Arrow keys dominate, held for a short random time; clicks land on
# Play or anywhere on the field.
act() {
    local r=$((RANDOM % 20))
    local hold
    hold=0.0$((RANDOM % 10))
    case $r in
        0 | 1 | 2 | 3 | 4 | 5) xdotool keydown Up sleep "$hold" keyup Up ;;
        6 | 7 | 8 | 9 | 10 | 11) xdotool keydown Down sleep "$hold" keyup Down ;;
        12) xdotool keydown Up keydown Down sleep "$hold" keyup Up keyup Down ;;
        13) xdotool key shift+Up ;;
        14) xdotool key Left Right a F1 ;;  # no Space: it would press a focused button
        15 | 16) xdotool mousemove --window "$window" "$play_x" "$play_y" click 1 ;;
        17) xdotool mousemove --window "$window" $((RANDOM % field_w)) $((RANDOM % field_h)) \
            click 1 ;;
        *) sleep 0.05 ;;
    esac
}

echo "soak-window: $zovi on $DISPLAY for ${duration} s, window $window, pid $zovi_pid"
start=$SECONDS
next_sample=$((start + warm_up))
baseline=
last=
peak=0
actions=0
while [ $((SECONDS - start)) -lt "$duration" ] && alive; do
    act 2>/dev/null || true
    actions=$((actions + 1))
    if [ "$SECONDS" -ge "$next_sample" ] && alive; then
        last=$(rss)
        [ -n "$last" ] || break
        [ -n "$baseline" ] || baseline=$last
        [ "$last" -gt "$peak" ] && peak=$last
        echo "  t=$((SECONDS - start)) s  VmRSS ${last} KiB"
        next_sample=$((SECONDS + sample_every))
    fi
done

if ! alive; then
    status=0
    wait "$zovi_pid" || status=$?
    zovi_pid=
    echo "soak-window: CRASH: zovi ended after $((SECONDS - start)) s with status $status" \
        "after $actions actions"
    tail -n 20 "$work/zovi.log"
    exit 1
fi

kill -TERM "$zovi_pid"
wait "$zovi_pid" 2>/dev/null || true
zovi_pid=
growth=$((${last:-0} - ${baseline:-0}))
echo "soak-window: no crash in ${duration} s, $actions actions;" \
    "VmRSS ${baseline:-?} KiB after warm-up, ${last:-?} KiB at the end (growth $growth KiB," \
    "peak $peak KiB)"
if [ -s "$work/zovi.log" ]; then
    echo "soak-window: zovi wrote:"
    tail -n 20 "$work/zovi.log"
fi
if [ -n "${MAX_GROWTH_KIB:-}" ] && [ "$growth" -gt "$MAX_GROWTH_KIB" ]; then
    echo "soak-window: memory grew by more than $MAX_GROWTH_KIB KiB" >&2
    exit 1
fi
