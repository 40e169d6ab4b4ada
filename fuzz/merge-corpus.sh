#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Adds to a fuzzer's committed corpus those of its new finds that reach something the
# corpus does not (libFuzzer's -merge=1), so the corpus grows by as little as it can:
#   fuzz/merge-corpus.sh game|trace [BUILD_DIR] [MORE_DIRS...]
# The finds are those the CTest run of the fuzzer left in BUILD_DIR/fuzz/found/NAME
# (BUILD_DIR defaults to build-fuzz). The game counts new hit counts as new, since how
# deep a rally goes shows there; the trace parser counts only new edges.
set -euo pipefail
name=$1
build=${2:-build-fuzz}
shift $(($# < 2 ? $# : 2))
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=$root/fuzz/corpus/$name
case $name in
    trace) counters=0 ;;
    *) counters=1 ;;
esac
"$root/$build/fuzz/zovi_fuzz_$name" -merge=1 -use_counters=$counters "$corpus" \
    "$root/$build/fuzz/found/$name" "$@"
echo "$corpus: $(find "$corpus" -type f | wc -l) inputs, $(cat "$corpus"/* | wc -c) bytes"
