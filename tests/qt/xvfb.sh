# SPDX-License-Identifier: MIT
# Sourced by the window's script tests. start_xvfb GEOMETRY starts a private X server on a
# free display (Xvfb writes its number on fd 3), sets xvfb_pid and points DISPLAY and Qt at
# it. Needs $work and a fail function from the caller.
start_xvfb() {
    exec 3> "$work/display"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp > "$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
    [[ -s $work/display ]] || fail "Xvfb did not start"
    export DISPLAY=:$(cat "$work/display")
    export QT_QPA_PLATFORM=xcb
}
