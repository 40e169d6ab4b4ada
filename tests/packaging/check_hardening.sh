#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the built binaries carry the hardening Debian builds its packages with:
# PIE, the stack protector, full RELRO with immediate binding, and fortified libc calls.
# Usage: check_hardening.sh COMPILE_COMMANDS OPTIMISED(0|1) PROBE [ZOVI]
#
# Fortify Source only replaces a libc call by its checked form (__memcpy_chk, ...) where the
# compiler knows the destination's size and cannot prove the call safe. Whether the game has
# such a call depends on its code, not on its flags, so hardening-check's fortify verdict on
# it proves nothing either way. What is required instead:
#  - the probe, built with the project's flags, holds a checked call (the flags work), and
#  - every object of the zovi target was compiled with -D_FORTIFY_SOURCE=2, or the stronger 3
#    where the caller's flags chose it (they reach it).
# Fortify needs the optimiser, so a Debug build requires neither. Control-flow protection
# is not part of Debian 12's default hardening and is not required.
set -euo pipefail

compile_commands=$1
optimised=$2
probe=$3
zovi=${4:-}

# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
need hardening-check devscripts

# PIE, stack protector, RELRO and BIND_NOW, on every binary. The report's fortify line is
# printed too, for the record only (see above).
for bin in "$probe" ${zovi:+"$zovi"}; do
    hardening-check --nocfprotection --nofortify "$bin" ||
        fail "$(basename "$bin") lacks hardening (see above)"
done

if [[ $optimised != 1 ]]; then
    echo "not an optimised build: fortified calls not required"
    exit 0
fi

report=$(hardening-check --nocfprotection "$probe") || true
grep -q 'Fortify Source functions: yes' <<<"$report" ||
    fail "the probe has no fortified call, so -D_FORTIFY_SOURCE=2 did not take effect:
$report"

if [[ -n $zovi ]]; then
    commands=$(grep '"command":.*CMakeFiles/zovi\.dir/' "$compile_commands" || true)
    [[ -n $commands ]] || fail "no compile command of the zovi target in $compile_commands"
    unfortified=$(grep -vE -- '-D_FORTIFY_SOURCE=[23]( |$)' <<<"$commands" || true)
    [[ -z $unfortified ]] || fail "zovi sources compiled without -D_FORTIFY_SOURCE=2 or 3:
$unfortified"
fi
echo "hardened"
