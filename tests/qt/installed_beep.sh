#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the game's component into a scratch prefix and runs the installed game on a
# private X server next to the audio server given in PULSE_SERVER (see with_pulseaudio.sh):
# the installed binary finds the installed beep module, which opens its stream on the server.
# Usage: with_pulseaudio.sh DIR installed_beep.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
trap stop_started EXIT
need pactl pulseaudio-utils
[[ -n ${PULSE_SERVER:-} ]] || fail "no PULSE_SERVER: run me through with_pulseaudio.sh"

prefix=$work/prefix
cmake --install "$build" --component game --prefix "$prefix" > "$work/install.log" ||
    fail "installing failed: $(cat "$work/install.log")"
zovi=$(find "$prefix" -type f -name zovi -perm -u+x)
[[ -n $zovi && $(wc -l <<< "$zovi") == 1 ]] || fail "no single installed zovi: '$zovi'"
module=$(find "$prefix" -name beep.so)
[[ -n $module ]] || fail "no beep module installed under $prefix"

start_xvfb 1280x1024x24
"$zovi" > "$work/zovi.out" 2> "$work/zovi.err" &
zovi_pid=$!

# The game opens its stream just after its first frame, and keeps it, suspended, at the
# start screen.
streams=""
for _ in $(seq 100); do
    kill -0 "$zovi_pid" 2>/dev/null || fail "zovi ended: $(cat "$work/zovi.err")"
    streams=$(pactl list short sink-inputs 2>/dev/null || true)
    [[ -n $streams ]] && break
    sleep 0.1
done
[[ -n $streams ]] || fail "the installed game opened no stream: $(cat "$work/zovi.err")"
grep -qF "$module" "/proc/$zovi_pid/maps" || fail "the stream is not from $module"
echo "PASS: $zovi plays through $module"
