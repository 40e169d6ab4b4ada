#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The audio cues as a player hears them, on a private X server and a private PulseAudio with a
# null sink whose monitor is recorded in stereo. Games are played one after the other with
# nobody steering (Return presses Play whenever a game is over), first with --audio-cues, then
# without, and cue_recording judges each recording:
#   with the cues:    each player's hit at least 10 dB louder on the left than on the right,
#                     each computer's hit on the right, at least one of each, and the guide
#                     tone at several pitches, above and below its middle;
#   without them:     both channels alike, and every tone the beep.
# Nothing is written on stderr. Every wait is bounded.
# Usage: cues.sh ZOVI CUE_RECORDING WORK_DIR
set -euo pipefail
zovi=$1
judge=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
# shellcheck source=pulseaudio.sh
source "$(dirname "$0")/pulseaudio.sh"
need xdotool xdotool
need parec pulseaudio-utils
started=()
trap stop_started EXIT
fail_log=$work/zovi.err

# The sound clients keep their files here, not in the user's home.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

readonly rate=16000

# play NAME SECONDS [OPTION...]: zovi with the options, played for SECONDS while the sink's
# monitor is recorded into NAME.raw; then zovi and the recording end.
play() {
    local name=$1 seconds=$2
    shift 2
    parec -d null.monitor --raw --format=s16le --channels=2 --rate=$rate --latency-msec=20 \
        > "$work/$name.raw" 2>> "$work/parec.log" &
    local recorder=$!
    started+=("$recorder")
    "$zovi" "$@" > "$work/$name.out" 2> "$work/zovi.err" &
    zovi_pid=$!
    wait_for_window
    xdotool windowfocus --sync "$window"
    local end=$((SECONDS + seconds))
    while ((SECONDS < end)); do
        kill -0 "$zovi_pid" 2>/dev/null || fail "zovi ended"
        xdotool key Return
        sleep 1
    done
    kill "$zovi_pid"
    wait_for_exit "$zovi_pid" "SIGTERM"
    zovi_pid=""""
    kill "$recorder" 2>/dev/null || true
    wait "$recorder" 2>/dev/null || true
    [[ ! -s $work/zovi.err ]] || fail "zovi wrote on stderr"
    [[ -s $work/$name.raw ]] || fail "nothing recorded: $(cat "$work/parec.log")"
}

start_xvfb 1280x1024x24
start_pulseaudio "$work/pulse"

# judge MODE NAME: what cue_recording finds in NAME.raw, shown; fails where it falls short.
judge() {
    local verdict=0
    "$judge" "$1" $rate < "$work/$2.raw" > "$work/$2.txt" || verdict=$?
    cat "$work/$2.txt"
    ((verdict == 0)) || fail "the $2 as heard fall short (above)"
}

# Unsteered, a game lasts about 5 s and holds one or two of the player's hits.
play cues 30 --audio-cues
judge cues cues
play beeps 10
judge beeps beeps
echo "PASS"
