#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per tick, a figure that repeats from run to run: runs bench/tick_count under
# callgrind with collection on only inside Timer1_Timer (and what it calls), and divides the
# instructions by the number of timer events. Also lists every shared-library function the
# tick reached, which shows it calls no allocator, no lock and no I/O.
# Usage: bench/callgrind.sh [BUILD_DIR [TICKS]]   (defaults: build, 100000)
set -euo pipefail

build=${1:-build}
ticks=${2:-100000}
prog=$build/bench/tick_count
if [[ ! -x $prog ]]; then
    echo "no $prog: build first (cmake --build $build --target zovi_bench_tick_count)" >&2
    exit 1
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

printf '%-16s %12s %14s %10s\n' case "timer events" "Ir in tick" "Ir/tick"
for mode in play hit-and-wall lost-and-serve; do
    out=$tmp/$mode.out
    valgrind --tool=callgrind --toggle-collect='game::Form1::Timer1_Timer()' \
        --callgrind-out-file="$out" "$prog" "$mode" "$ticks" >"$tmp/$mode.txt" 2>"$tmp/$mode.err" || {
        cat "$tmp/$mode.err" >&2
        exit 1
    }
    ir=$(awk '/^summary:/ {print $2}' "$out")
    events=$(awk '/^timer events:/ {print $3}' "$tmp/$mode.txt")
    awk -v m="$mode" -v e="$events" -v i="$ir" 'BEGIN { printf "%-16s %12s %14s %10.1f\n", m, e, i, i / e }'
    # Functions outside the program that ran inside the tick, with their instructions.
    callgrind_annotate --threshold=100 "$out" 2>/dev/null |
        awk '/\.so[.0-9]*\]$/ && $1 ~ /^[0-9,]+$/ {
                 fn = $0; sub(/^[^:]*:/, "", fn); sub(/ \[.*$/, "", fn); lib = $NF
                 sub(/^\[.*\//, "", lib); sub(/\]$/, "", lib)
                 printf "    library: %s (%s), %s Ir\n", fn, lib, $1 }'
done
sed -n '1p' "$tmp/play.txt" | sed 's/^/    /'
