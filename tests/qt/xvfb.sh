# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the window's script tests and its soak (scripts/soak-window.sh): a private X
# server, finding the window, reading its screen and waiting for zovi to end. start_xvfb
# GEOMETRY starts the server on a free display (Xvfb writes its number on fd 3), sets
# xvfb_pid and points DISPLAY and Qt at it. Needs $work from the caller; sets xvfb_pid,
# window and status for it.
# A script ends what it started with: trap stop_started EXIT (the processes whose ids it
# added to started, zovi, then weston and PulseAudio where weston.sh and pulseaudio.sh
# started them, then the X server).
# A script that finds its window (wait_for_window) needs xdotool, one that reads its screen
# (yellow_share) imagemagick: it asks for them itself (need, in tests/common.sh).
# shellcheck disable=SC2034,SC2154
# shellcheck source=tests/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

stop_started() {
    local pid
    for pid in ${started[@]+"${started[@]}"}; do kill "$pid" 2>/dev/null || true; done
    if [[ -n ${zovi_pid:-} ]]; then kill "$zovi_pid" 2>/dev/null || true; fi
    if declare -F stop_weston > /dev/null; then stop_weston; fi
    if declare -F stop_pulseaudio > /dev/null; then stop_pulseaudio; fi
    if [[ -n ${xvfb_pid:-} ]]; then stop_xvfb; fi
}

# stop_xvfb: ends the X server and waits, up to 5 s, until it has. A server still going down
# holds its display's socket after its lock file is gone, so the next script's server could
# take the same number while clients still reach the old one.
stop_xvfb() {
    kill "$xvfb_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
}

start_xvfb() {
    need Xvfb xvfb
    exec 3> "$work/display"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp > "$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
    [[ -s $work/display ]] || fail "Xvfb did not start"
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    export QT_QPA_PLATFORM=xcb
}

# eventually COMMAND...: runs COMMAND every 0.1 s until it succeeds, for up to 10 s; returns
# whether it did. For a check that holds once the program or the server has caught up.
eventually() {
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# wait_for_window: waits for a shown window titled Zovi and sets window to its id.
wait_for_window() {
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Zovi$' 2>/dev/null | head -n 1 || true)
        [[ -n $window ]] && return 0
        sleep 0.1
    done
    fail "no window titled Zovi"
}

# yellow_share NAME: the share of yellow pixels in a screenshot of the window, kept as
# NAME.png.
yellow_share() {
    import -window "$window" "$work/$1.png"
    convert "$work/$1.png" -fuzz 10% -fill black +opaque '#ffff00' -fill white -opaque '#ffff00' \
        -colorspace gray -format '%[fx:mean]' info:
}

# wait_for_exit PID WHAT: waits up to 5 s for the process to end after WHAT and sets status
# to its exit status.
wait_for_exit() {
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$1" 2>/dev/null && fail "zovi still runs after $2"
    status=0
    wait "$1" || status=$?
}
