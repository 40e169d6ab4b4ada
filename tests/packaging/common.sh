# SPDX-License-Identifier: MIT
# Sourced by the packaging tests: how they fail, and how they ask for a tool.
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# need COMMAND PACKAGE: fails, naming the Debian package, when COMMAND is missing.
need() {
    command -v "$1" >/dev/null || fail "$1 is not installed (Debian package $2; make test installs it)"
}
