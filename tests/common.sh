# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by every script test and by the helpers they source (tests/qt/xvfb.sh, ...): how
# a script fails, and how it asks for a tool.

# fail MESSAGE...: ends the script with "FAIL: MESSAGE" on stderr and status 1. A script may
# set fail_log to a file worth seeing on a failure (the game's stderr), shown after the
# message where it holds anything, and fail_status to another status.
fail() {
    echo "FAIL: $*" >&2
    if [[ -n ${fail_log:-} && -s $fail_log ]]; then
        echo "$fail_log:" >&2
        cat "$fail_log" >&2
    fi
    exit "${fail_status:-1}"
}

# need COMMAND PACKAGE: fails, naming the Debian package, when COMMAND is missing.
need() {
    command -v "$1" >/dev/null || fail "$1 is not installed (Debian package $2; make test installs it)"
}
