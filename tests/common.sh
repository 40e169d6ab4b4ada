# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by every script test and by the helpers they source (tests/qt/xvfb.sh, ...): how
# a script fails, and how it asks for a tool.

# The status a script test ends with when a tool or server it needs is not installed: CTest
# then reports the test Skipped (SKIP_RETURN_CODE, which tests/CMakeLists.txt reads from
# this line), never Failed and never Passed.
skip_status=77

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

# missing WHAT...: what the script needs is not installed: a test ends skipped, with
# "SKIP: WHAT..." on stderr. Where ZOVI_REQUIRE_TOOLS is set (CI sets it: make test installs
# every tool, so none may be missing there) it fails instead. A script that is no test
# defines its own missing after sourcing this file.
missing() {
    [[ -z ${ZOVI_REQUIRE_TOOLS:-} ]] || fail "$* (and ZOVI_REQUIRE_TOOLS is set)"
    echo "SKIP: $*" >&2
    exit "$skip_status"
}

# need COMMAND PACKAGE: ends the script as missing does, naming the Debian package, when
# COMMAND is not installed. Called where the script starts, before it runs anything, and
# never inside $(...), whose subshell alone it would end.
need() {
    command -v "$1" >/dev/null || missing "$1 is not installed (Debian package $2; make test installs it)"
}
