#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A screen reader's view of one whole game of the real zovi: on a private X server, a private
# session bus and the accessibility bus that its launcher starts there, with Qt's AT-SPI
# bridge on (as a screen reader turns it on), screen_reader_game.py listens over AT-SPI while
# it plays, and checks what it heard. Skipped only where what it needs is not installed (the
# buses, pyatspi, the X server, xdotool); make test installs them. With by-ear, the game is
# played with the audio cues that C turns on.
# Usage: screen_reader_xvfb.sh ZOVI WORK_DIR [by-ear]
set -euo pipefail
zovi=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
bus_launcher=/usr/libexec/at-spi-bus-launcher
# pyatspi belongs to the system's Python; another python3 on PATH may not have it.
python=/usr/bin/python3
# shellcheck source=../common.sh
source "$here/../common.sh"

if [[ -z ${ZOVI_IN_SESSION:-} ]]; then
    need dbus-run-session dbus-daemon
    need dbus-send dbus-bin
    need Xvfb xvfb
    need xdotool xdotool
    [[ -x $bus_launcher ]] ||
        missing "$bus_launcher is not installed (Debian package at-spi2-core; make test installs it)"
    "$python" -c 'import pyatspi' 2> /dev/null ||
        missing "pyatspi is not installed for $python (Debian package python3-pyatspi; make test installs it)"
    rm -rf "$work"
    mkdir -p "$work"
    exec env ZOVI_IN_SESSION=1 dbus-run-session -- "$0" "$@"
fi

# shellcheck source=xvfb.sh
source "$here/xvfb.sh"
started=()
trap stop_started EXIT

start_xvfb 1280x1024x24
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

"$bus_launcher" --launch-immediately > "$work/bus.log" 2>&1 &
started+=($!)
bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        > /dev/null 2>&1
}
eventually bus_up || { cat "$work/bus.log" >&2; fail "the accessibility bus did not start"; }

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$python" "$here/screen_reader_game.py" "$zovi" "$work" "${@:3}"
