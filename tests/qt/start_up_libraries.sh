#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game's executable links no audio library and no SVG library, which the loader would
# map before main() and so before the first frame: the audio goes through the beep module,
# which links the sound server's library itself and is opened after the first frame.
# Usage: start_up_libraries.sh ZOVI BEEP_MODULE
set -euo pipefail
zovi=$1
module=$2
# shellcheck source=../common.sh
source "$(dirname "$0")/../common.sh"

# The libraries a binary names as its direct dependencies, one a line.
needed() { readelf -d "$1" | awk '/\(NEEDED\)/ { gsub(/[][]/, "", $5); print $5 }'; }

game=$(needed "$zovi")
echo "$zovi needs: $(tr '\n' ' ' <<< "$game")"
grep -qx 'libQt6Widgets.so.6' <<< "$game" || fail "readelf lists no Qt Widgets for $zovi"
# Qt Multimedia and Qt SVG, and the sound servers', sound devices' and sound files' libraries.
audio='^lib(Qt6Multimedia|Qt6Svg|pulse|asound|jack|pipewire|gst|sndfile|FLAC|vorbis|opus|mpg123|mp3lame)'
if found=$(grep -E "$audio" <<< "$game"); then
    fail "$zovi links what the first frame does not need: $(tr '\n' ' ' <<< "$found")"
fi
grep -qx 'libpulse.so.0' <<< "$(needed "$module")" ||
    fail "the beep module $module does not link libpulse"
echo "PASS"
