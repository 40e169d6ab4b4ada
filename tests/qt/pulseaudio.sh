# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the sound's tests: a private PulseAudio server with a null sink, as on a desktop
# with sound. start_pulseaudio DIR starts one with its socket and files in DIR (kept from a
# server before it), sets pulseaudio_pid and points PULSE_SERVER at its socket;
# stop_pulseaudio [SIGNAL] ends it, with SIGTERM unless told (KILL: as in a crash).
# shellcheck source=tests/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

start_pulseaudio() {
    need pulseaudio pulseaudio
    local dir=$1
    local socket=$dir/native
    mkdir -p "$dir"
    rm -f "$socket"  # a killed server leaves its socket behind
    HOME=$dir XDG_RUNTIME_DIR=$dir pulseaudio -n --daemonize=no --exit-idle-time=-1 \
        --disallow-exit --use-pid-file=no -L module-null-sink \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$socket" >>"$dir/server.log" 2>&1 &
    pulseaudio_pid=$!
    for _ in $(seq 500); do
        [[ -S $socket ]] && break
        kill -0 "$pulseaudio_pid" 2>/dev/null || { cat "$dir/server.log" >&2; fail "pulseaudio did not start"; }
        sleep 0.01
    done
    [[ -S $socket ]] || fail "pulseaudio did not start in time"
    export PULSE_SERVER=unix:$socket
}

stop_pulseaudio() {
    [[ -n ${pulseaudio_pid:-} ]] || return 0
    kill "-${1:-TERM}" "$pulseaudio_pid" 2>/dev/null || true
    kill -CONT "$pulseaudio_pid" 2>/dev/null || true  # a stopped server takes no signal else
    wait "$pulseaudio_pid" 2>/dev/null || true
    pulseaudio_pid=""
}
