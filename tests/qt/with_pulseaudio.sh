#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a command next to a private PulseAudio server with a null sink, as on a desktop with
# sound: the command finds the server through PULSE_SERVER. Usage: with_pulseaudio.sh DIR CMD...
set -euo pipefail
dir=$1
shift
rm -rf "$dir"
mkdir -p "$dir"
socket=$dir/native
HOME=$dir XDG_RUNTIME_DIR=$dir pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --disallow-exit --use-pid-file=no -L module-null-sink \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$socket" >"$dir/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 500); do
    [ -S "$socket" ] && break
    kill -0 "$server" 2>/dev/null || { echo "pulseaudio did not start" >&2; cat "$dir/server.log" >&2; exit 1; }
    sleep 0.01
done
[ -S "$socket" ] || { echo "pulseaudio did not start in time" >&2; exit 1; }
PULSE_SERVER=unix:$socket "$@"
