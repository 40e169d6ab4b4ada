#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command as a client of a private weston whose output has the scale SCALE, nested in
# a private X server, as in a Wayland session. Usage: with_weston.sh WORK_DIR SCALE CMD...
set -euo pipefail
work=$1
scale=$2
shift 2
rm -rf "$work"
mkdir -p "$work"

# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
# shellcheck source=weston.sh
source "$(dirname "$0")/weston.sh"
trap stop_started EXIT

start_xvfb "$((1280 * scale + 20))x$((800 * scale + 20))x24"
start_weston 1280 800 --scale="$scale"
"${on_weston[@]}" "$@"
