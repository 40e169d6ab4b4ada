#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Folds a fuzzer's new finds into its committed corpus and minimises the result:
#   fuzz/merge-corpus.sh game|trace [BUILD_DIR] [MORE_DIRS...]
# The finds are those the CTest run of the fuzzer left in BUILD_DIR/fuzz/found/NAME
# (BUILD_DIR defaults to build-fuzz). The game keeps inputs that reach new hit counts,
# since how deep a rally goes shows there; the trace parser keeps only new edges.
set -euo pipefail
name=$1
build=${2:-build-fuzz}
shift $(($# < 2 ? $# : 2))
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=$root/fuzz/corpus/$name
fuzzer=$root/$build/fuzz/zovi_fuzz_$name
case $name in
    trace) counters=0 ;;
    *) counters=1 ;;
esac
merged=$(mktemp -d)
trap 'rm -rf "$merged"' EXIT
"$fuzzer" -merge=1 -use_counters=$counters "$merged" "$corpus" \
    "$root/$build/fuzz/found/$name" "$@"
rm -f "$corpus"/*
cp "$merged"/* "$corpus"/
echo "$corpus: $(ls "$corpus" | wc -l) inputs, $(cat "$corpus"/* | wc -c) bytes"
