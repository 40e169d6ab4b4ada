# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the Wayland tests, after xvfb.sh. start_weston WIDTH HEIGHT [OPTION...] starts a
# private weston, drawn by pixman in a window of the private X server that start_xvfb
# started, with a runtime directory of its own, and waits until its desktop shows. The
# X server must be larger than weston's window (WIDTH x HEIGHT times any --scale): the
# pointer waits in its far corner, outside, until a test moves it in. Sets weston_pid,
# weston_runtime and on_weston, a command prefix: "${on_weston[@]}" CMD... runs CMD as in a
# Wayland session, with no X display and no platform chosen for Qt, as one process whose
# id $! gives when started in the background. stop_weston ends weston. Needs $work from the
# caller.
# shellcheck disable=SC2034,SC2154
# shellcheck source=tests/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

# The desktop's colour, told apart from anything the game draws.
weston_background=204060

start_weston() {
    need weston weston
    need import imagemagick
    need xdotool xdotool
    local width=$1 height=$2
    shift 2
    weston_runtime=$(mktemp -d "${TMPDIR:-/tmp}/zovi-weston.XXXXXX")  # mode 0700
    cat > "$work/weston.ini" <<EOF
[core]
idle-time=0
[shell]
background-color=0xff$weston_background
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
    XDG_RUNTIME_DIR=$weston_runtime weston --backend=x11-backend.so --use-pixman \
        --width="$width" --height="$height" --socket=wayland-0 --config="$work/weston.ini" \
        "$@" > "$work/weston.log" 2>&1 &
    weston_pid=$!
    # A pixel far from the corner where weston's pointer starts, drawn over the desktop.
    local probe="1x1+$((width / 2))+$((height - 2))" shown
    for _ in $(seq 300); do
        kill -0 "$weston_pid" 2>/dev/null || { cat "$work/weston.log" >&2; fail "weston ended"; }
        if [[ -S $weston_runtime/wayland-0 ]]; then
            shown=$(import -window root -crop "$probe" -depth 8 txt:- 2>/dev/null |
                grep -io "#$weston_background" || true)
            if [[ -n $shown ]]; then
                on_weston=(env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$weston_runtime"
                    WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=wayland)
                # weston follows the pointer by its moves, and takes its place only when it
                # enters weston's window: it goes in once, then waits outside.
                local screen_width screen_height
                read -r screen_width screen_height <<< "$(xdotool getdisplaygeometry)"
                xdotool mousemove $((width / 2)) $((height / 2)) sleep 0.1 \
                    mousemove $((screen_width - 1)) $((screen_height - 1))
                return 0
            fi
        fi
        sleep 0.1
    done
    cat "$work/weston.log" >&2
    import -window root "$work/weston-failed.png"
    fail "weston's desktop did not show (see weston-failed.png)"
}


stop_weston() {
    if [[ -n ${weston_pid:-} ]]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
        weston_pid=""
    fi
    [[ -n ${weston_runtime:-} ]] && rm -rf "$weston_runtime"
    weston_runtime=""
}
