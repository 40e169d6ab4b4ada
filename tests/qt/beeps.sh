#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The beep as a player hears it, on a private X server and a private PulseAudio with a null
# sink: the tones that reach the sink (its monitor recorded, each tone's start counted)
# against the X server's bell, which stands in for a beep that has no audio output. Games are
# played one after the other with nobody steering, so the ball bounces off the walls and the
# paddles at random.
#   load:       with every core busy, and the game stopped twice long enough for its stream
#               to run dry, every beep is a tone: no bell rings, and nothing is written on
#               stderr.
#   comes-back: the game started before the sound server rings the bell; once the server
#               runs its beeps are tones; the server killed, the bell again; started again,
#               the tones again; one line on stderr each time the beep leaves its output and
#               each time it comes back.
#   quiet:      over a few seconds of play the game asks the server for little: a stream
#               started or stopped when a game starts or ends, samples only for a beep (the
#               calls counted by PULSE_CALLS, a library preloaded into the game).
#   stopped:    the sound server stopped (SIGSTOP) mid-game: the bell rings in its place, with
#               one line on stderr; the server let go on (SIGCONT): the tones again, with one
#               line.
# A mode's name with -by-ear after it plays with the audio cues (zovi --audio-cues): the cues'
# sounds are counted as the tones (the guide tone between them is too soft to count), and the
# lines on stderr are the mode's own.
# Every wait is bounded.
# Usage: beeps.sh ZOVI BELL_LISTENER TONE_ONSETS WORK_DIR load|comes-back|quiet|stopped[-by-ear]
#                 [PULSE_CALLS]
set -euo pipefail
zovi=$1
bell_listener=$2
tone_onsets=$3
work=$4
mode=$5
pulse_calls=${6:-}
options=()
gone="zovi: no audio output; the beep falls back to the desktop bell"
back="zovi: the audio output is back; the beep plays on it again"
if [[ $mode == *-by-ear ]]; then
    mode=${mode%-by-ear}
    options=(--audio-cues)
    gone="zovi: no audio output; the audio cues are silent and the beep falls back to the desktop bell"
    back="zovi: the audio output is back; the audio cues play on it again"
fi
rm -rf "$work"
mkdir -p "$work"

# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
# shellcheck source=pulseaudio.sh
source "$(dirname "$0")/pulseaudio.sh"
# stop_started ends the helpers and the busy loops, each added to started, and the sound
# server too.
started=()
trap stop_started EXIT
fail_log=$work/zovi.err
need pulseaudio pulseaudio
need parec pulseaudio-utils
need xdotool xdotool

# The sound clients keep their files here, not in the user's home; the server's socket is
# known before the server runs.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
pulse=$work/pulse
export PULSE_SERVER=unix:$pulse/native
: > "$work/tones"

count() { grep -c "^$1\$" "$work/$1s" || true; }
# wait_for tone|bell N SECONDS: waits until N of them have come, for at most SECONDS.
wait_for() {
    local end=$((SECONDS + $3))
    while (($(count "$1") < $2)); do
        ((SECONDS < end)) || return 1
        kill -0 "$zovi_pid" 2>/dev/null || fail "zovi ended"
        sleep 0.2
    done
}

# The sink's monitor, at a rate low enough for a busy machine, into the tones' count. The
# recorder ends with its server.
start_recording() {
    local ready
    ready=$(($(grep -c '^ready$' "$work/tones" || true) + 1))
    parec -d null.monitor --raw --format=s16le --channels=1 --rate=8000 --latency-msec=20 \
        2>>"$work/parec.log" | "$tone_onsets" 8000 >> "$work/tones" &
    started+=($!)
    for _ in $(seq 100); do
        (($(grep -c '^ready$' "$work/tones" || true) >= ready)) && return 0
        sleep 0.1
    done
    fail "the sink's monitor records nothing: $(cat "$work/parec.log")"
}

start_xvfb 1280x1024x24
"$bell_listener" > "$work/bells" 2> "$work/bell_listener.log" &
started+=($!)
eventually grep -q '^ready$' "$work/bells" || fail "no bell listener: $(cat "$work/bell_listener.log")"
if [[ $mode != comes-back ]]; then
    start_pulseaudio "$pulse"
    start_recording
fi

preload=()
if [[ $mode == quiet ]]; then
    [[ -f $pulse_calls ]] || fail "no call counter: '$pulse_calls'"
    preload=(env "LD_PRELOAD=$pulse_calls" "ZOVI_PULSE_CALLS=$work/calls")
    : > "$work/calls"
fi
"${preload[@]}" "$zovi" "${options[@]}" > "$work/zovi.out" 2> "$work/zovi.err" &
zovi_pid=$!
wait_for_window
xdotool windowfocus --sync "$window"
# Return presses Play whenever a game is over; during a game it only stops the paddle.
(while :; do xdotool key Return || true; sleep 1; done) > /dev/null 2>&1 &
started+=($!)

case $mode in
    load)
        wait_for tone 1 30 || fail "no tone reached the sink"
        for _ in $(seq "$(nproc)"); do (while :; do :; done) & started+=($!); done
        tones=$(count tone)
        for _ in 1 2; do
            kill -STOP "$zovi_pid"
            sleep 0.5
            kill -CONT "$zovi_pid"
            sleep 2
        done
        wait_for tone $((tones + 8)) 90 || fail "$(($(count tone) - tones)) tones under load in 90 s"
        echo "under load: $(($(count tone) - tones)) tones, $(count bell) bells in all"
        (($(count bell) == 0)) || fail "the desktop bell rang $(count bell) times next to a sound server"
        [[ ! -s $work/zovi.err ]] || fail "zovi wrote on stderr"
        ;;
    comes-back)
        wait_for bell 2 30 || fail "no bell without a sound server"
        start_pulseaudio "$pulse"
        start_recording
        wait_for tone 1 30 || fail "no tone once the sound server runs"
        bells=$(count bell)
        wait_for tone $(($(count tone) + 3)) 30 || fail "the tones stopped"
        (($(count bell) == bells)) || fail "the bell rang between the tones"
        echo "server started: $(count tone) tones, the bell rang $bells times before"

        stop_pulseaudio KILL
        bells=$(count bell)
        wait_for bell $((bells + 2)) 30 || fail "no bell once the sound server was gone"
        tones=$(count tone)
        start_pulseaudio "$pulse"
        start_recording
        wait_for tone $((tones + 1)) 30 || fail "no tone once the sound server was back"
        bells=$(count bell)
        wait_for tone $(($(count tone) + 3)) 30 || fail "the tones stopped"
        (($(count bell) == bells)) || fail "the bell rang between the tones"
        echo "server back: $(($(count tone) - tones)) tones"

        expected="$gone"$'\n'"$back"
        [[ $(cat "$work/zovi.err") == "$expected"$'\n'"$expected" ]] ||
            fail "zovi's stderr is not one line as the beep goes and one as it comes back"
        ;;
    quiet)
        wait_for tone 1 30 || fail "no tone reached the sink"
        calls() { grep -c "^$1 " "$work/calls" || true; }
        tones=$(count tone) corks=$(calls cork) writes=$(calls write)
        sleep 5
        tones=$(($(count tone) - tones)) corks=$(($(calls cork) - corks))
        writes=$(($(calls write) - writes))
        echo "in 5 s of play: $tones tones, $writes writes, $corks corks"
        ((tones > 0)) || fail "no tone in 5 s of play"
        # A write for each beep, which is at least one for each tone heard (a tone cut off
        # by the next counts once); nothing between beeps.
        ((writes >= tones)) || fail "$tones tones from $writes writes: the counter misses some"
        ((writes <= 2 * tones + 2)) || fail "$writes writes for $tones tones: samples between beeps"
        # Started and stopped as a game starts and ends (a game lasts seconds), and to cut
        # off a tone still playing: never for every event.
        ((corks <= writes + 6)) || fail "$corks corks for $writes beeps: the stream is told of every event"
        [[ ! -s $work/zovi.err ]] || fail "zovi wrote on stderr"
        ;;
    stopped)
        wait_for tone 2 30 || fail "no tone reached the sink"
        kill -STOP "$pulseaudio_pid"
        bells=$(count bell)
        wait_for bell $((bells + 2)) 30 || fail "no bell with the sound server stopped"
        grep -qxF "$gone" "$work/zovi.err" ||
            fail "no line on stderr as the beep went to the bell"
        kill -CONT "$pulseaudio_pid"
        tones=$(count tone)
        wait_for tone $((tones + 2)) 30 || fail "no tone once the sound server went on"
        echo "server stopped: $(($(count bell) - bells)) bells; let go on: $(($(count tone) - tones)) tones"
        expected="$gone"$'\n'"$back"
        [[ $(cat "$work/zovi.err") == "$expected" ]] ||
            fail "zovi's stderr is not one line as the beep goes and one as it comes back"
        ;;
    *) fail "load, comes-back, quiet or stopped, not $mode" ;;
esac
echo "PASS"
