#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A whole game and Exit, played on a private X server, leave the terminal quiet: nothing on
# stderr next to a sound server (run this under with_pulseaudio.sh), and where no sound
# server runs at most the game's own line that the beep falls back to the desktop bell,
# none of the sound library's.
# Usage: quiet_terminal.sh ZOVI WORK_DIR sound|no-sound
set -euo pipefail
zovi=$1
work=$2
sound=$3
mkdir -p "$work"

# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
trap stop_started EXIT
need xdotool xdotool
need import imagemagick
need convert imagemagick

start_xvfb 1280x1024x24
# A desktop session has its runtime directory.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
case $sound in
    sound) [[ -n ${PULSE_SERVER:-} ]] || fail "no sound server: run under with_pulseaudio.sh" ;;
    no-sound) export PULSE_SERVER=unix:$work/no-sound-server ;;  # nothing listens there
    *) fail "sound or no-sound, not $sound" ;;
esac

fail_log=$work/zovi.err  # shown on a failure
"$zovi" > "$work/zovi.out" 2> "$work/zovi.err" &
zovi_pid=$!
wait_for_window
xdotool windowfocus --sync "$window"
xdotool key Return
# Up held keeps the paddle against the top wall, so each ball is lost at once and the game
# soon ends: the ball, shown all through it, is hidden again.
xdotool keydown Up
seen_ball=0
for _ in $(seq 150); do
    if awk -v s="$(yellow_share screen)" 'BEGIN { exit !(s > 0) }'; then
        seen_ball=1
    elif ((seen_ball)); then
        break
    fi
    sleep 0.2
done
xdotool keyup Up
((seen_ball)) || fail "no game started"
[[ $(yellow_share game-over) == 0 ]] || fail "the game did not end"
# Play has the focus after a game; Tab takes it to Exit.
xdotool key Tab Return
wait_for_exit "$zovi_pid" "Exit"
zovi_pid=""
[[ $status == 0 ]] || fail "exit status $status after Exit"

echo "stderr with $sound:"
cat "$work/zovi.err"
lines=$(wc -l < "$work/zovi.err")
if [[ $sound == sound ]]; then
    ((lines == 0)) || fail "zovi wrote on stderr next to a sound server"
else
    ((lines <= 1)) || fail "more than one line on stderr with no sound server"
    ((lines == 0)) || grep -q '^zovi: .*desktop bell' "$work/zovi.err" ||
        fail "the line on stderr is not zovi's own about the bell"
fi
echo "PASS"
