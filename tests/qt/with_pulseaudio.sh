#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a command next to a private PulseAudio server with a null sink, as on a desktop with
# sound: the command finds the server through PULSE_SERVER. Usage: with_pulseaudio.sh DIR CMD...
set -euo pipefail
dir=$1
shift
rm -rf "$dir"
# shellcheck source=pulseaudio.sh
source "$(dirname "$0")/pulseaudio.sh"
trap stop_pulseaudio EXIT
start_pulseaudio "$dir"
"$@"
